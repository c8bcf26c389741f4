// The UI components read from a scene file through their field descriptions.
#include <memory>

#include <gtest/gtest.h>
#include <boost/describe.hpp>

#include "platform/content/scene_loader.hpp"
#include "platform/core/assets.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/click_by_path.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "ui_fixture.hpp"

namespace engine {

// Receives the button's authored call. The scene names the method as text, so Count must be listed
// in the class description to be found.
struct UiSceneProbe : Component {
    int clicks = 0;
    void Count() { ++clicks; }
    BOOST_DESCRIBE_CLASS(UiSceneProbe, (), (Count), (), ())
};
ENGINE_REGISTER_COMPONENT(UiSceneProbe);

namespace {

// References are plain text here: the sprite by its asset name, the target graphic and the call's
// object by absolute path. The test below checks that loading turns them into the real objects.
constexpr const char* kScene = R"({"objects": [
  {"name": "Probe", "components": [{"type": "UiSceneProbe"}]},
  {"name": "Hud", "components": [{"type": "Canvas", "fields": {"sortOrder": 3}},
                                 {"type": "RectTransform"}],
   "children": [
     {"name": "OkButton", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0],
                                             "pivot": [1, 0], "anchoredPosition": [-20, 20],
                                             "sizeDelta": [200, 80]}},
        {"type": "Image", "fields": {"sprite": "Coin", "color": [1, 1, 1, 0.5],
                                     "type": "Filled", "fillMethod": "Horizontal",
                                     "fillAmount": 0.25}},
        {"type": "Button", "fields": {"targetGraphic": "/Hud/OkButton",
           "onClick": [{"object": "/Probe", "component": "UiSceneProbe", "method": "Count"}]}}],
      "children": [
        {"name": "Label", "components": [
           {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                "sizeDelta": [0, 0]}},
           {"type": "Text", "fields": {"text": "OK", "fontSize": 32,
                                       "alignment": "MiddleCenter"}}]}]},
     {"name": "Volume", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [400, 40]}},
        {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "value": 4,
                                      "direction": "BottomToTop"}}]}]}
]})";

using UiScene = ui_testing::UiTest;

TEST_F(UiScene, AUiReadFromASceneFileLaysOutAndClicks) {
    auto coin = std::make_shared<Sprite>();
    coin->size = {64, 64};
    // The name must match the "sprite" field in the scene text.
    world.Get<Assets>().Add<Sprite>("Coin", coin);
    const content::LoadResult r = content::LoadSceneText(world, kScene, "ui.json");
    // Stops here on a load error, since the lines below dereference objects that the scene must
    // have created.
    ASSERT_TRUE(r.Ok()) << r.Report();

    SceneObject* ok = world.FindByPath("/Hud/OkButton");
    ASSERT_NE(ok, nullptr);
    auto* image = ok->GetComponent<Image>();
    // Compares addresses: the image refers to the very sprite that was added, not to an equal one.
    EXPECT_EQ(image->sprite.Get(), coin.get());
    EXPECT_EQ(image->type, Image::Type::Filled);
    EXPECT_EQ(image->FillAmount(), 0.25f);
    // The targetGraphic path names only an object; the button has to find the Image on it.
    EXPECT_EQ(ok->GetComponent<Button>()->GetImage(), image);
    // Bottom-right corner of the screen, 20 pixels in.
    const auto corners = RectOf(*ok).ScreenCorners();
    // The anchor is the corner (1920, 0) and the pivot sits at (1900, 20); 80 up from there gives
    // the top-right at (1900, 100).
    EXPECT_EQ(corners[2], glm::vec2(1900, 100));
    // Anchors stretched over the parent with a zero sizeDelta give the label exactly the button's
    // size.
    EXPECT_EQ(RectOf(*world.FindByPath("/Hud/OkButton/Label")).Size(), glm::vec2(200, 80));
    auto* slider = world.FindByPath("/Hud/Volume")->GetComponent<Slider>();
    // Value() is clamped to the slider's range, so 4 also shows that the authored maximum of 10
    // was read.
    EXPECT_EQ(slider->Value(), 4);
    EXPECT_EQ(slider->direction, Slider::Direction::BottomToTop);

    // The label has no Button of its own, so the click has to pass up to OkButton, and it must run
    // the authored call exactly once.
    EXPECT_TRUE(ui::ClickByPath(world, "/Hud/OkButton/Label"));
    EXPECT_EQ(world.FindByPath("/Probe")->GetComponent<UiSceneProbe>()->clicks, 1);
}

}  // namespace
}  // namespace engine
