/*
 * Checks which object a pointer hits and which handlers then run, in what order and with what
 * data. Recording components append to one journal of strings owned by the fixture, so a single
 * comparison covers the receivers, their order and any event that should not have come. Most tests
 * call the dispatcher directly and see the result at once, while those that go through the Input
 * need a Step after each change. Canvases are asked first, and the world picker is tried only
 * where no graphic takes the point. Events climb from the hit object to an ancestor that handles
 * them.
 */
#include "platform/ui/pointer_events.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/canvases.hpp"
#include "ui_fixture.hpp"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ui_testing::UiTest;

// Writes every event it receives into a shared journal, as "Name:Event".
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IDropHandler {
    // Not owned. Note uses it without a check, so it must be set before the first event arrives,
    // which Record does.
    std::vector<std::string>* journal = nullptr;
    // Copies, so each entry keeps the position, delta and hit of its own moment after the
    // dispatcher has moved on.
    std::vector<PointerEventData> drags;  // begin, each drag, end
    void Note(const char* what) { journal->push_back(Object().Name() + ":" + what); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData& d) override {
        Note("begin");
        drags.push_back(d);
    }
    void OnDrag(PointerEventData& d) override {
        Note("drag");
        drags.push_back(d);
    }
    void OnEndDrag(PointerEventData& d) override {
        Note("end");
        drags.push_back(d);
    }
    void OnDrop(PointerEventData&) override { Note("drop"); }
};

// Receives clicks only.
struct ClickRecorder : Component, IPointerClickHandler {
    std::vector<std::string>* journal = nullptr;
    void OnPointerClick(PointerEventData& d) override {
        // The suffix tells a click that came through the world picker from one that landed on a
        // graphic.
        journal->push_back(
            fmt::format("{}:click{}", Object().Name(), d.hit.world ? " (world)" : ""));
    }
};

// Receives presses and clicks, no drags.
struct PressRecorder : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    std::vector<std::string>* journal = nullptr;
    void OnPointerDown(PointerEventData&) override {
        journal->push_back(Object().Name() + ":down");
    }
    void OnPointerUp(PointerEventData&) override { journal->push_back(Object().Name() + ":up"); }
    void OnPointerClick(PointerEventData&) override {
        journal->push_back(Object().Name() + ":click");
    }
};

class Pointers : public UiTest {
  protected:
    PointerEvents& events = world.Get<PointerEvents>();
    std::vector<std::string> journal;

    // Adds a recorder and connects it to the fixture's journal. R can be any component with a
    // journal pointer of this type.
    template <class R = Recorder>
    R* Record(SceneObject& o) {
        R* r = o.AddComponent<R>();
        r->journal = &journal;
        return r;
    }
    // Press and release share one position, so no drag can start between them, whatever handlers
    // the object has.
    void Click(glm::vec2 at, int id = PointerEvents::kMousePointerId) {
        events.PointerDown(at, id);
        events.PointerUp(at, id);
    }
    std::string HitName(glm::vec2 at) {
        const PointerHit hit = events.HitTest(at);
        return hit ? hit.object->Name() : "nothing";
    }
};

TEST_F(Pointers, HitTestingFollowsDrawOrder) {
    SceneObject& back = MakeCanvas("Back", 0);
    SceneObject& front = MakeCanvas("Front", 5);  // drawn later: above Back
    // The sort order decides here, not the order of creation: this canvas is made after the other
    // two and still lies beneath them.
    SceneObject& under = MakeCanvas("Under", -1);
    MakeImage("Panel", back, {0, 0}, {800, 600});
    SceneObject& first = MakeImage("First", back, {-50, 0}, {200, 200});
    MakeImage("Second", back, {50, 0}, {200, 200});
    MakeImage("Popup", front, {400, 0}, {100, 100});
    MakeImage("Hidden", under, {0, 0}, {1920, 1080});
    SceneObject& child = MakeImage("Child", first, {-60, 0}, {40, 40});
    SceneObject& later = MakeCanvas("Later", 0);
    MakeImage("Tip", later, {-300, 250}, {50, 50});

    EXPECT_EQ(HitName(kCentre), "Second") << "a later sibling is on top";
    // Offsets from the centre: First covers -150 to 50 and Second -50 to 150, so -140 belongs to
    // First alone. Child is placed relative to First, at -50 - 60 = -110, and covers -130 to -90.
    EXPECT_EQ(HitName(kCentre + glm::vec2(-140, 0)), "First");
    EXPECT_EQ(HitName(kCentre + glm::vec2(-110, 0)), "Child") << "a child is above its parent";
    EXPECT_EQ(HitName(kCentre + glm::vec2(400, 0)), "Popup") << "a higher sort order is on top";
    EXPECT_EQ(HitName(kCentre + glm::vec2(0, 290)), "Panel");
    // Panel covers 560 to 1360 across and 240 to 840 up the 1920 by 1080 screen, so this corner
    // lies outside everything on Back.
    EXPECT_EQ(HitName({5, 5}), "Hidden") << "a lower canvas shows where nothing covers it";
    EXPECT_EQ(HitName(kCentre + glm::vec2(-300, 250)), "Tip")
        << "of two canvases with one sort order, the later is on top";

    // Left out of hits: raycast target off, a disabled graphic, an inactive object, a disabled
    // canvas.
    child.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(HitName(kCentre + glm::vec2(-110, 0)), "First");
    world.FindByPath("/Back/Second")->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(HitName(kCentre), "First");
    // Second is already disabled and Child goes with its parent, which leaves Panel as the
    // frontmost graphic on Back at the centre.
    first.SetActive(false);
    EXPECT_EQ(HitName(kCentre), "Panel");
    back.GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(HitName(kCentre), "Hidden");

    // The draw list is the same order, back to front.
    std::vector<std::string> drawn;
    for (const UiDrawItem& item : world.Get<Canvases>().DrawList())
        drawn.push_back(item.graphic->Object().Name());
    // Nothing from Back remains because its canvas is disabled. The other three follow their
    // canvases' sort orders of -1, 0 and 5.
    EXPECT_THAT(drawn, ElementsAre("Hidden", "Tip", "Popup"));
}

TEST_F(Pointers, ACanvasGroupThatDoesNotBlockLetsThePointerThrough) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& dropZone = MakeImage("DropZone", canvas, {0, 0}, {300, 300});
    SceneObject& item = MakeImage("Item", canvas, {0, 0}, {100, 100});
    SceneObject& label = MakeImage("Label", item, {0, 0}, {50, 50});
    Record<ClickRecorder>(dropZone);
    Record<ClickRecorder>(item);
    auto* group = item.AddComponent<CanvasGroup>();

    EXPECT_EQ(HitName(kCentre), "Label");
    group->blocksRaycasts = false;
    EXPECT_EQ(HitName(kCentre), "DropZone") << "the whole subtree lets the pointer through";
    // The click has to follow the same rule as the hit test: Item has a recorder too, and must
    // stay silent.
    Click(kCentre);
    EXPECT_THAT(journal, ElementsAre("DropZone:click"));

    // A non-interactable group still covers what is behind it: the button under it takes the
    // hit and ignores it.
    group->blocksRaycasts = true;
    group->interactable = false;
    Button* button = item.AddComponent<Button>();
    int pressed = 0;
    button->onClick.AddListener([&] { ++pressed; });
    journal.clear();
    // Label is hit but handles nothing, so the click climbs to Item, which carries both the Button
    // and the recorder. Only the Button obeys the group's interactable flag.
    Click(kCentre);
    EXPECT_EQ(pressed, 0);
    EXPECT_THAT(journal, ElementsAre("Item:click")) << "the plain handler still hears it";
    EXPECT_EQ(HitName(kCentre), "Label");

    // A child group can start afresh from its parents.
    group->blocksRaycasts = false;
    // Item's group still lets the pointer through, so only Label, with a group of its own that
    // ignores those above, can be hit again.
    label.AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_EQ(HitName(kCentre), "Label");
}

TEST_F(Pointers, AFullScreenCanvasBlocksTheUiAndTheWorldBehindIt) {
    SceneObject& hud = MakeCanvas("Hud", 0);
    SceneObject& pause = MakeCanvas("Pause", 10);
    SceneObject& button = MakeImage("Jump", hud, {0, 0}, {100, 100});
    Record<ClickRecorder>(button);
    SceneObject& cameraObject = world.CreateObject("Camera");
    cameraObject.AddComponent<Camera>();
    SceneObject& cube = world.CreateObject("Cube");
    Record<ClickRecorder>(cube);
    int picks = 0;
    // This picker reports the cube for whatever ray it is given, so only the UI can keep a click
    // from reaching the cube. The counter shows whether it was asked at all.
    events.SetWorldPicker([&](const Ray&) -> std::optional<WorldPick> {
        ++picks;
        return WorldPick{&cube, {0, 0, 5}, 5};
    });

    SceneObject& shade = MakeImage("Shade", pause, {0, 0}, {0, 0});
    // With the anchors at opposite corners the size is added to the parent's, so the {0, 0} above
    // means exactly as large as the canvas.
    RectOf(shade).SetAnchors({0, 0}, {1, 1});  // stretched over the whole screen
    for (glm::vec2 p : {kCentre, glm::vec2(1, 1), glm::vec2(1919, 1079)}) {
        EXPECT_EQ(HitName(p), "Shade");
        Click(p);
    }
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(picks, 0) << "the world is not even asked";
    EXPECT_TRUE(events.IsPointerOverUi(glm::vec2(1, 1)));

    // With the shade gone, the centre falls to Jump. The point (100, 100) is outside Jump, which
    // covers 910 to 1010 across, so that click goes on to the picker.
    pause.SetActive(false);
    Click(kCentre);
    Click({100, 100});
    EXPECT_THAT(journal, ElementsAre("Jump:click", "Cube:click (world)"));
    EXPECT_FALSE(events.IsPointerOverUi(glm::vec2(100, 100)));
}

TEST_F(Pointers, WorldObjectsArePickedThroughTheActiveCamerasRay) {
    SceneObject& cameraObject = world.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 2, -10});
    Camera* camera = cameraObject.AddComponent<Camera>();
    SceneObject& lamp = world.CreateObject("Lamp");
    SceneObject& bulb = world.CreateObject("Bulb", &lamp);
    Record<ClickRecorder>(lamp);
    std::vector<Ray> rays;
    // The picker reports the child, while the recorder sits on the parent, so a journal entry
    // proves that world hits climb the hierarchy as UI hits do.
    events.SetWorldPicker([&](const Ray& ray) -> std::optional<WorldPick> {
        rays.push_back(ray);
        return WorldPick{&bulb, ray.GetPoint(10), 10};
    });

    // A point away from the centre, so that a ray cast straight ahead from the camera would not
    // match the expected one.
    const glm::vec2 at{1500, 300};
    Click(at);
    EXPECT_THAT(journal, ElementsAre("Lamp:click (world)")) << "the click bubbles to the parent";
    ASSERT_FALSE(rays.empty());
    const Ray expected = camera->ScreenPointToRay(at);
    EXPECT_NEAR(glm::distance(rays[0].origin, expected.origin), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(rays[0].direction, expected.direction), 0, 1e-4f);
    const PointerHit hit = events.HitTest(at);
    EXPECT_TRUE(hit.world);
    EXPECT_EQ(hit.object, &bulb);
    EXPECT_EQ(hit.distance, 10);

    camera->SetEnabled(false);
    rays.clear();
    Click(at);
    EXPECT_TRUE(rays.empty()) << "no active camera, no world picking";
    // The one entry is from the first click, as the journal has not been cleared.
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(Pointers, DragsBeginPastTheThresholdAndCarryDeltas) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& zone = MakeImage("Zone", canvas, {300, 0}, {200, 200});
    SceneObject& item = MakeImage("Item", canvas, {0, 0}, {100, 100});
    Record(zone);
    Recorder* rec = Record(item);
    // The item lets drops through to the zone while it is dragged, as a dragged item does.
    auto* group = item.AddComponent<CanvasGroup>();

    events.PointerDown(kCentre);
    // Done after the press, since Item could not be hit by PointerDown otherwise. From here on,
    // hit tests pass through it to what lies beneath.
    group->blocksRaycasts = false;
    events.PointerMove(kCentre + glm::vec2(4, 0));  // below the 10-pixel threshold
    EXPECT_FALSE(events.IsDragging(PointerEvents::kMousePointerId));
    // At 12 pixels from the press this passes the threshold, and one move produces both the begin
    // and the first drag.
    events.PointerMove(kCentre + glm::vec2(12, 0));
    events.PointerMove(kCentre + glm::vec2(112, 30));
    events.PointerUp(kCentre + glm::vec2(300, 30));
    group->blocksRaycasts = true;

    // Of the three drags, two come from the moves and one from the release, which also changes the
    // position. The drop reaches the zone before the item hears that its drag ended.
    EXPECT_THAT(journal, ElementsAre("Item:down", "Item:begin", "Item:drag", "Item:drag",
                                     "Item:drag", "Item:up", "Zone:drop", "Item:end"))
        << "released over the zone: no click";
    ASSERT_EQ(rec->drags.size(), 5u);
    const PointerEventData& begin = rec->drags[0];
    EXPECT_EQ(begin.position, kCentre + glm::vec2(12, 0));
    // Measured from the previous move, not from the press: 12 - 4 = 8. The move that was too short
    // to start the drag still counts as the last position.
    EXPECT_EQ(begin.delta, glm::vec2(8, 0));
    EXPECT_EQ(begin.pressPosition, kCentre);
    EXPECT_TRUE(begin.dragging);
    // Entry 1 is the drag sent along with the begin, so entry 2 is the second long move: 112 - 12
    // = 100 across and 30 up.
    EXPECT_EQ(rec->drags[2].delta, glm::vec2(100, 30));
    EXPECT_EQ(rec->drags[3].delta, glm::vec2(188, 0)) << "the release moved the pointer first";
    const PointerEventData& end = rec->drags[4];
    EXPECT_EQ(end.position, kCentre + glm::vec2(300, 30));
    // The hit at the end is what lies under the pointer, not the object being dragged.
    EXPECT_EQ(end.hit.object, &zone);
    EXPECT_FALSE(events.IsPointerDown(PointerEvents::kMousePointerId));
}

TEST_F(Pointers, ADragTakesThePressAwayFromAButtonBelowTheDraggedObject) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& pad = MakeImage("Pad", canvas, {0, 0}, {600, 600});
    SceneObject& button = MakeImage("Button", pad, {0, 0}, {100, 100});
    // Handles only OnDrag, so a drag must be able to run on an object with neither a begin nor an
    // end handler.
    struct Dragger : Component, IDragHandler {
        int moves = 0;
        void OnDrag(PointerEventData&) override { ++moves; }
    };
    Dragger* dragger = pad.AddComponent<Dragger>();
    Record<PressRecorder>(button);

    Click(kCentre + glm::vec2(5, 0));  // small moves do not count
    events.PointerDown(kCentre);
    // The button has no drag handler, so the drag goes to Pad, its nearest ancestor with one.
    events.PointerMove(kCentre + glm::vec2(20, 0));
    events.PointerMove(kCentre + glm::vec2(21, 0));
    events.PointerUp(kCentre + glm::vec2(21, 0));
    // The second press gets its up but no click, although the pointer is released at 21 pixels,
    // still inside the button's half width of 50. The drag took the click away, not the position.
    EXPECT_THAT(journal, ElementsAre("Button:down", "Button:up", "Button:click", "Button:down",
                                     "Button:up"));
    // One for each move. The release is at the position of the last move, so it adds none.
    EXPECT_EQ(dragger->moves, 2);
}

TEST_F(Pointers, ReleasingAwayFromThePressedObjectIsNoClick) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& a = MakeImage("A", canvas, {-200, 0}, {100, 100});
    SceneObject& b = MakeImage("B", canvas, {200, 0}, {100, 100});
    Record<ClickRecorder>(a);
    Record<ClickRecorder>(b);
    events.PointerDown(kCentre + glm::vec2(-200, 0));
    // Nothing here handles drags, so although the pointer travels 400 pixels, it is the different
    // object under the release that prevents the click, for A and B alike.
    events.PointerUp(kCentre + glm::vec2(200, 0));
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(Pointers, PressedObjectsThatGoAwayAreSkipped) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& a = MakeImage("A", canvas, {0, 0}, {100, 100});
    Record(a);
    events.PointerDown(kCentre);
    a.SetActive(false);
    // Far enough to start a drag, and the recorder handles drags, but an inactive object receives
    // neither the begin nor the up.
    events.PointerMove(kCentre + glm::vec2(50, 0));
    events.PointerUp(kCentre + glm::vec2(50, 0));
    EXPECT_THAT(journal, ElementsAre("A:down"));

    a.SetActive(true);
    events.PointerDown(kCentre);
    world.Destroy(a);
    // The step lets the destruction finish before the release, so the dispatcher must cope with a
    // pressed object that no longer exists.
    Step();
    events.PointerUp(kCentre);
    EXPECT_THAT(journal, ElementsAre("A:down", "A:down"));
}

TEST_F(Pointers, AThrowingHandlerIsReportedAndTheOthersStillRun) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& o = MakeImage("Broken", canvas, {0, 0}, {100, 100});
    struct Thrower : Component, IPointerClickHandler {
        void OnPointerClick(PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    // Both handlers sit on the same object, so the recorder's entry shows that the exception did
    // not stop the rest of the dispatch.
    o.AddComponent<Thrower>();
    Record<ClickRecorder>(o);
    Click(kCentre);
    EXPECT_THAT(journal, ElementsAre("Broken:click"));
    // The exception does not leave Click. Its text goes to the log as an error instead.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

TEST_F(Pointers, TheInputsMouseAndTouchesFeedTheDispatcher) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& a = MakeImage("A", canvas, {0, 0}, {100, 100});
    Record(a);
    Input& input = world.GetInput();

    input.SetMousePosition(kCentre);
    input.SetMouseButton(0, true);
    Step();
    // Two pixels is below the drag threshold, so the recorder, which does handle drags, gets a
    // plain click.
    input.SetMousePosition(kCentre + glm::vec2(2, 0));
    Step();
    input.SetMouseButton(0, false);
    Step();
    EXPECT_THAT(journal, ElementsAre("A:down", "A:up", "A:click"));

    journal.clear();
    // The finger's id is also its pointer id in the dispatcher, as the two checks below use it.
    input.TouchDown(3, kCentre);
    Step();
    EXPECT_TRUE(events.IsPointerDown(3));
    EXPECT_TRUE(events.IsPointerOverUi(3));
    // Forty pixels is past the threshold but within A's half height of 50, so the finger is still
    // over A when it lifts.
    input.TouchMove(3, kCentre + glm::vec2(0, 40));
    Step();
    input.TouchUp(3);
    Step();
    // The dragged object took the press too, and the finger is lifted over it: a click as well,
    // and the drop lands on what is under the finger — the object itself.
    EXPECT_THAT(journal,
                ElementsAre("A:down", "A:begin", "A:drag", "A:up", "A:click", "A:drop", "A:end"));

    // A finger taken away by the system ends the press and the drag without click or drop.
    journal.clear();
    input.TouchDown(5, kCentre);
    Step();
    input.TouchMove(5, kCentre + glm::vec2(0, 40));
    Step();
    input.TouchCancel(5);
    Step();
    EXPECT_THAT(journal, ElementsAre("A:down", "A:begin", "A:drag", "A:up", "A:end"));
    EXPECT_FALSE(events.IsPointerDown(5));

    journal.clear();
    // Input is no longer forwarded after this, so it has to stay the last part of the test.
    events.SetReadsInput(false);
    input.TouchDown(4, kCentre);
    Step();
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(Pointers, BadPositionsAndThresholdsAreRefused) {
    // A position that is not a number is refused with an exception, before it can take part in hit
    // tests or distances.
    EXPECT_THROW(events.PointerDown({NAN, 0}), std::invalid_argument);
    EXPECT_THROW(events.SetDragThreshold(-1), std::invalid_argument);
    // Unlike the bad values above, an unknown pointer is no error: neither call throws, and
    // neither leaves pointer 7 down.
    events.PointerMove({1, 1}, 7);  // a pointer that is not down: ignored
    events.PointerUp({1, 1}, 7);
    EXPECT_FALSE(events.IsPointerDown(7));
}

}  // namespace
}  // namespace engine
