// Buttons, images, sliders, toggles, input fields and canvas groups.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <boost/describe.hpp>

#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "ui_fixture.hpp"

namespace engine {

// The target of authored calls in these tests.
struct UiProbe : Component {
    int clicks = 0;
    // Values are kept in order of arrival, so a test can check both how often a call ran and what
    // it was given.
    std::vector<float> floats;
    std::vector<bool> bools;
    void Count() { ++clicks; }
    void TakeFloat(float v) { floats.push_back(v); }
    void TakeBool(bool v) { bools.push_back(v); }
    // CallTo names these methods as strings, so a method left out of this list could not be found
    // by name.
    BOOST_DESCRIBE_CLASS(UiProbe, (), (Count, TakeFloat, TakeBool), (), ())
};
ENGINE_REGISTER_COMPONENT(UiProbe);

namespace {

using ::testing::ElementsAre;
using ui_testing::UiTest;

// Builds in code the kind of call a scene file authors. With the default empty argument the target
// method gets the event's own value, as TakeFloat and TakeBool do below. The component name is
// fixed, so `o` must carry a UiProbe.
EventCall CallTo(SceneObject& o, const char* method, EventArgument argument = {}) {
    EventCall c;
    c.object = &o;
    c.component = "UiProbe";
    c.method = method;
    c.argument = std::move(argument);
    return c;
}

class Widgets : public UiTest {
  protected:
    // The canvas is a reference and so must be bound in the initialiser list. The probe is a root
    // object outside the canvas, so it takes no part in layout or pointer hits.
    Widgets() : canvas(MakeCanvas("Canvas")) {
        probeObject = &world.CreateObject("Probe");
        probe = probeObject->AddComponent<UiProbe>();
    }
    PointerEvents& Pointer() { return world.Get<PointerEvents>(); }
    // Press and release at one point, so no drag can begin. The tests read the outcome straight
    // afterwards, without a Step().
    void Click(glm::vec2 at) {
        Pointer().PointerDown(at);
        Pointer().PointerUp(at);
    }

    SceneObject& canvas;
    SceneObject* probeObject;
    UiProbe* probe;
};

TEST_F(Widgets, RemovingButtonListenersKeepsTheAuthoredCalls) {
    SceneObject& o = MakeImage("Ok", canvas, {0, 0}, {200, 80});
    Button* button = o.AddComponent<Button>();
    // The event holds two separate sets: `calls`, which stand for the scene's own, and the
    // listeners added at run time. One click runs both.
    button->onClick.calls.push_back(CallTo(*probeObject, "Count"));
    std::vector<std::string> heard;
    // The handle is kept because RemoveListener needs it to drop this one listener and leave the
    // other.
    const auto first = button->onClick.AddListener([&] { heard.push_back("first"); });
    button->onClick.AddListener([&] { heard.push_back("second"); });

    Click(kCentre);
    EXPECT_EQ(probe->clicks, 1);
    EXPECT_THAT(heard, ElementsAre("first", "second"));

    button->onClick.RemoveListener(first);
    Click(kCentre);
    EXPECT_EQ(probe->clicks, 2);
    EXPECT_THAT(heard, ElementsAre("first", "second", "second"));

    // What a screen does when it rebinds a button: every run-time listener goes, the scene's
    // own calls stay.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { heard.push_back("rebound"); });
    Click(kCentre);
    EXPECT_EQ(probe->clicks, 3);
    EXPECT_THAT(heard, ElementsAre("first", "second", "second", "rebound"));

    // A clone carries the authored calls, not the listeners added for the original.
    SceneObject& copy = world.Clone(o, &canvas);
    // The copy lies exactly over the original, so a click at the centre could not choose between
    // them; Press() addresses the copy itself.
    copy.GetComponent<Button>()->Press();
    EXPECT_EQ(probe->clicks, 4);
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(Widgets, AButtonThatIsNotInteractableIgnoresClicks) {
    SceneObject& o = MakeImage("Skip", canvas, {0, 0}, {200, 80});
    Button* button = o.AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    button->SetInteractable(false);
    Click(kCentre);
    EXPECT_FALSE(button->Press());
    EXPECT_EQ(clicks, 0);

    // The button's own switch goes back on first, so that only the group can be what blocks the
    // next click.
    button->SetInteractable(true);
    o.AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(button->IsInteractable()) << "a group above can forbid input too";
    Click(kCentre);
    EXPECT_EQ(clicks, 0);

    o.GetComponent<CanvasGroup>()->interactable = true;
    Click(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->GetImage(), o.GetComponent<Image>()) << "its image is the one beside it";
}

TEST_F(Widgets, FillAmountIsClampedToTheUnitRange) {
    Image* image = MakeImage("Bar", canvas, {0, 0}, {200, 20}).GetComponent<Image>();
    struct Case {
        float in, out;
    };
    // NaN needs its own handling, because it compares false with both limits and would slip
    // through a plain clamp; it has to become 0. Infinity clamps to 1 like other large values.
    const Case cases[] = {{-0.5f, 0},
                          {0, 0},
                          {0.3f, 0.3f},
                          {1, 1},
                          {1.7f, 1},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), 1}};
    for (const Case& c : cases) {
        image->SetFillAmount(c.in);
        EXPECT_EQ(image->FillAmount(), c.out) << "set " << c.in;
        // The setter stores the clamped value, while a raw write leaves the field as it is and
        // relies on the getter.
        EXPECT_EQ(image->fillAmount, c.out) << "stored " << c.in;
        image->fillAmount = c.in;  // a raw write is clamped when read
        EXPECT_EQ(image->FillAmount(), c.out) << "raw " << c.in;
    }
}

TEST_F(Widgets, ColourAlphaCombinesWithCanvasGroups) {
    SceneObject& panel = MakeRect("Panel", canvas, {0, 0}, {400, 400});
    SceneObject& o = MakeImage("Icon", panel, {0, 0}, {50, 50});
    Image* image = o.GetComponent<Image>();
    image->SetColor({1, 0, 0, 0.8f});
    panel.AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    // The image's own alpha times the group's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.4f);
    auto* own = o.AddComponent<CanvasGroup>();
    own->alpha = 2.0f;  // read clamped
    // An alpha of 2 counts as 1, so the product stays 0.8 * 1 * 0.5; unclamped it would be 0.8.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.4f);
    own->ignoreParentGroups = true;
    // The panel's 0.5 drops out and leaves 0.8 * 1.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.8f);
    own->SetEnabled(false);
    // Disabling the group also switches off its ignoreParentGroups, so the panel's 0.5 counts
    // again.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.4f) << "a disabled group has no effect";
}

TEST_F(Widgets, ASliderClampsItsValueAndReportsOnlyChanges) {
    SceneObject& o = MakeImage("Volume", canvas, {0, 0}, {400, 40});
    Slider* slider = o.AddComponent<Slider>();
    SceneObject& fillArea = MakeRect("FillArea", o, {0, 0}, {0, 0});
    // Stretched over the slider with a zero size delta, the area covers all of it, so the fill's
    // anchors are fractions of the slider's length.
    RectOf(fillArea).SetAnchors({0, 0}, {1, 1});
    SceneObject& fill = MakeImage("Fill", fillArea, {0, 0}, {0, 0});
    slider->fillRect = &RectOf(fill);
    slider->onValueChanged.calls.push_back(CallTo(*probeObject, "TakeFloat"));
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    int plain = 0;
    // A listener may take the value or nothing; both forms hear the same events.
    slider->onValueChanged.AddListener([&] { ++plain; });

    slider->SetValue(0.25f);
    slider->SetValue(0.25f);  // no change, no event
    slider->SetValue(3.0f);
    slider->SetValue(2.0f);  // clamped to 1 again: no change
    // The comparison with the old value comes after clamping. 3 becomes 1 and is reported; 2 also
    // becomes 1, equals the stored value and stays silent, so four calls make two events.
    EXPECT_THAT(heard, ElementsAre(0.25f, 1.0f));
    EXPECT_THAT(probe->floats, ElementsAre(0.25f, 1.0f)) << "authored calls get the value";
    EXPECT_EQ(plain, 2);
    EXPECT_EQ(RectOf(fill).anchorMax.x, 1.0f) << "the fill follows the value";

    // Skips the event but still moves the fill, so the display cannot fall behind the value.
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(RectOf(fill).anchorMax.x, 0.5f);

    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // With whole numbers on, 6.4 is rounded to 6, and the new limits apply without any further
    // call.
    slider->SetValue(6.4f);
    EXPECT_EQ(slider->Value(), 6.0f);
    slider->value = -3;  // a raw write is clamped when read
    EXPECT_EQ(slider->Value(), 0.0f);
}

TEST_F(Widgets, PressingAndDraggingASliderSetsItsValueAlongIt) {
    // 400 wide: x 760 .. 1160.
    SceneObject& o = MakeImage("Power", canvas, {0, 0}, {400, 40});
    Slider* slider = o.AddComponent<Slider>();
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    Pointer().PointerDown({860, 540});
    // The press alone sets the value: (860 - 760) / 400 = 0.25.
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    Pointer().PointerMove({862, 540});  // drags at once: no threshold for a slider
    Pointer().PointerMove({1060, 560});
    Pointer().PointerMove({1300, 560});  // past the end
    Pointer().PointerUp({1300, 560});
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    // One event for the press and one for each of the three moves: 0.25, 0.255, 0.75 and 1. The
    // release at the last point changes nothing and adds none.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_FLOAT_EQ(heard[1], 0.255f);
    EXPECT_FLOAT_EQ(heard[2], 0.75f);

    slider->direction = Slider::Direction::RightToLeft;
    Pointer().PointerDown({860, 540});
    // The same point now counts from the right end: 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    Pointer().PointerUp({860, 540});

    slider->SetInteractable(false);
    // The right end means the minimum in this direction, so a press that was accepted would move
    // the value away from 0.75.
    Pointer().PointerDown({1160, 540});
    Pointer().PointerUp({1160, 540});
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
}

TEST_F(Widgets, AToggleFlipsOnClickAndSwitchesItsCheckMark) {
    SceneObject& o = MakeImage("Sound", canvas, {0, 0}, {60, 60});
    SceneObject& mark = MakeImage("Checkmark", o, {0, 0}, {40, 40});
    Toggle* toggle = o.AddComponent<Toggle>();
    toggle->graphic = mark.GetComponent<Image>();
    toggle->onValueChanged.calls.push_back(CallTo(*probeObject, "TakeBool"));
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    // A new toggle starts switched on, so the first click below turns it off.
    EXPECT_TRUE(mark.GetComponent<Image>()->Enabled());

    Click(kCentre);  // the click lands on the check mark and reaches the toggle above it
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(mark.GetComponent<Image>()->Enabled());
    Click(kCentre);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_THAT(heard, ElementsAre(false, true));
    EXPECT_THAT(probe->bools, ElementsAre(false, true));

    // The silent setter has already switched the toggle off, so SetIsOn(false) finds no change and
    // the count of events stays at two.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FALSE(mark.GetComponent<Image>()->Enabled());
}

TEST_F(Widgets, AnInputFieldTakesTypedTextWhileItHasTheFocus) {
    SceneObject& o = MakeImage("Name", canvas, {0, 0}, {400, 60});
    SceneObject& label = MakeRect("Text", o, {0, 0}, {380, 50});
    SceneObject& hint = MakeRect("Placeholder", o, {0, 0}, {380, 50});
    auto* field = o.AddComponent<InputField>();
    field->textComponent = label.AddComponent<Text>();
    field->placeholder = hint.AddComponent<Text>();
    // The limit counts characters, not bytes: "Zoë Ro" is six characters but seven bytes in UTF-8.
    field->characterLimit = 6;
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
    Input& input = world.GetInput();

    // Text typed without the focus is dropped, not saved up: it does not turn up once the field is
    // clicked.
    input.TypeText("ignored");
    Step();
    EXPECT_EQ(field->GetText(), "") << "no focus yet";

    Click(kCentre);
    EXPECT_TRUE(field->IsFocused());
    // Typed text reaches the field during the next frame, so a Step() has to come before the
    // checks.
    input.TypeText("Zoë R");
    Step();
    EXPECT_EQ(field->GetText(), "Zoë R");
    EXPECT_EQ(label.GetComponent<Text>()->GetText(), "Zoë R");
    EXPECT_FALSE(hint.GetComponent<Text>()->Enabled());

    // Five characters are already there, so only the "o" fits.
    input.TypeText("oberts");  // cut at six characters (ë is one)
    Step();
    EXPECT_EQ(field->GetText(), "Zoë Ro");
    // Down for one frame and then released, so that exactly one character is deleted.
    input.SetKey(Key::Backspace, true);
    Step();
    input.SetKey(Key::Backspace, false);
    Step();
    EXPECT_EQ(field->GetText(), "Zoë R");
    // Enter ends the edit: the field loses the focus and onEndEdit reports the final text once,
    // with no further change event.
    input.SetKey(Key::Enter, true);
    Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_THAT(changes, ElementsAre("Zoë R", "Zoë Ro", "Zoë R"));
    EXPECT_THAT(ends, ElementsAre("Zoë R"));

    // Emptying the text from code brings the placeholder back, even though the field no longer has
    // the focus.
    field->SetText("");
    EXPECT_TRUE(hint.GetComponent<Text>()->Enabled());
}

}  // namespace
}  // namespace engine
