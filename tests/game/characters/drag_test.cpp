// Dragging: world objects that follow the finger at their depth and snap into their places, in
// a chain that unlocks one object after another and ends in an event; the task panel's
// instruction and the first-drag hint; interface items that are dragged and fly back; and the
// colour pulse that marks what to drag next.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "game/activities/color_changer.hpp"
#include "game/characters/drag_objects_universal.hpp"
#include "game/characters/drage_items.hpp"
#include "game/flow/anim_params.hpp"
#include "game/flow/player_data.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "support/scene_json.hpp"
#include "support/world_fixture.hpp"

namespace characters_test {
namespace {

using engine::SceneObject;
using game::DragObjectsUniversal;
using nlohmann::json;
using testing_support::At;
using testing_support::Comp;
using testing_support::Obj;

// One looping state is enough, since the item tests read back the Play parameter and not a pose.
// Both fixtures below load this asset text.
const char* const kAssets = R"({"assets": [
  {"kind": "animationController", "name": "Pulse",
   "parameters": [{"name": "Play", "type": "bool"}],
   "states": [{"name": "Still", "length": 1, "loop": true}]}
]})";

// Taken by value and moved on, so callers can pass a braced list. Without an argument the
// component keeps its default fields.
json Rect(json fields = json::object()) {
    return Comp("RectTransform", std::move(fields));
}

// A shape with a colour pulse (disabled unless `on`).
json Highlight(const std::string& name, bool on) {
    // The material starts plain white, so a pulse shows as any departure from (1, 1, 1, 1), and a
    // removed highlight as the return to it.
    return Obj(name, {Comp("ShapeRenderer", {{"size", {0.2f, 0.2f, 0.2f}},
                                             {"materials", {{{"color", {1, 1, 1, 1}}}}}}),
                      Comp("ColorChanger", json::object(), on)});
}

// Each test calls Load for a fresh chain, then drives it through the input alone: world points are
// turned into screen points, the pointer is moved there, and a frame is stepped for the drag
// objects to react. Placing an object moves it under its place, so its path changes from /Cup to
// /CupPlace/Cup and later lookups must use the new one.
class DragTest : public testing_support::WorldTest {
  protected:
    DragTest() {
        for (const auto& e : engine::content::LoadAssetText(world, kAssets, "drag.json"))
            ADD_FAILURE() << e.message;
        world.Get<engine::Physics>();
    }

    // The game manager's task panel and drag hint, the main camera at z = -10 looking along +z,
    // and a chain of two objects on the plane z = 0: the cup goes to /CupPlace, then the plate
    // to /PlatePlace.
    void Load(bool smoothReturn = true) {
        // The hint is authored inactive, so seeing it active after the load means the first drag
        // object switched it on.
        const json ui = Obj("UI", {Rect(), Comp("Canvas")},
                            {Obj("TaskPanel", {Rect()},
                                 {Obj("Caption", {Rect(), Comp("Text")}),
                                  Obj("TaskButton", {Rect(), Comp("Image"), Comp("Button")})}),
                             Obj("DragHint", {Rect()}, json::array(), false)});
        // The manager is authored disabled. It is here to hold the references to the panel, the
        // caption, the button and the hint, which the drag objects work on.
        const json manager = Obj("Manager", {Comp("GameManager",
                                                  {{"TasProPar", "/UI/TaskPanel"},
                                                   {"Textshow", "/UI/TaskPanel/Caption"},
                                                   {"TaskPerfrome", "/UI/TaskPanel/TaskButton"},
                                                   {"DragTutorial", "/UI/DragHint"},
                                                   {"MainCamera", "/MainCamera"}},
                                                  false)});
        json camera = At(Obj("MainCamera", {Comp("Camera")}), {0, 0, -10});
        camera["tag"] = "MainCamera";
        const auto box = [](float s) { return Comp("BoxCollider", {{"size", {s, s, s}}}); };
        // The cup is the head of the chain: its component is enabled, its highlight pulses, and
        // nextObject names the plate. It starts 4 units from its place, so a placing needs a real
        // drag.
        const json cup = At(Obj("Cup",
                                {box(0.6f), Comp("DragObjectsUniversal",
                                                 {{"text", "Put the cup and the plate on the tray"},
                                                  {"targetPosition", "/CupPlace"},
                                                  {"Refrencetarget", "/CupMarker"},
                                                  {"nextObject", "/Plate"},
                                                  {"smoothReturn", smoothReturn}})},
                                {Highlight("Handle", true)}),
                            {-2, 0, 0});
        // The plate's component and highlight start disabled, but its collider is authored
        // enabled, so a collider found off after the load was locked by the cup. It names no
        // nextObject, which makes it the end of the chain.
        const json plate = At(Obj("Plate",
                                  {box(0.8f), Comp("DragObjectsUniversal",
                                                   {{"text", "Now the plate"},
                                                    {"targetPosition", "/PlatePlace"},
                                                    {"Refrencetarget", "/PlateMarker"}},
                                                   false)},
                                  {Highlight("Rim", false)}),
                              {-2, -2, 0});
        // CupPlace is turned 45 degrees about y, so a test can tell whether a placed object takes
        // over the rotation as well as the position. Both markers start hidden.
        const json scene = {
            {"objects",
             {ui, manager, camera, cup, plate, At(Obj("CupPlace"), {2, 0, 0}, {0, 45, 0}),
              At(Obj("PlatePlace"), {2, -2, 0}),
              Obj("CupMarker", json::array(), json::array(), false),
              Obj("PlateMarker", json::array(), json::array(), false)}}};
        const auto r = engine::content::LoadSceneText(world, scene.dump(), "drag_scene.json");
        ASSERT_TRUE(r.Ok()) << r.Report();
        // The objects set themselves up in this frame, so anything they read at the start, such as
        // the stored first-drag flag, must be written before Load.
        Step();
    }

    SceneObject& O(const std::string& path) {
        SceneObject* o = world.FindByPath(path);
        // A wrong path fails the test with the path in the message, where dereferencing a null
        // result would take down the whole run.
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    DragObjectsUniversal& Drag(const std::string& path) {
        return *O(path).GetComponent<DragObjectsUniversal>();
    }
    glm::vec3 Pos(const std::string& path) { return O(path).GetTransform().Position(); }
    bool Active(const std::string& path) { return O(path).ActiveSelf(); }
    // Where a world point shows on the screen.
    glm::vec2 Screen(glm::vec3 world_point) {
        return glm::vec2(engine::Camera::Main(world)->WorldToScreenPoint(world_point));
    }
    engine::Input& In() { return world.GetInput(); }

    // A mouse drag from one screen point to another over a few frames.
    void MouseDrag(glm::vec2 from, glm::vec2 to, bool release = true) {
        In().SetMousePosition(from);
        In().SetMouseButton(0, true);
        // The press gets a frame of its own at the starting point, so the object is picked up
        // there and not at the first point of the movement.
        Step();
        // The steps run at 1/5, 2/5 and so on up to 5/5, so the last one lands exactly on the
        // target. From x = 100 to 200 the pointer visits 120, 140, 160, 180 and 200.
        for (int i = 1; i <= 5; ++i) {
            In().SetMousePosition(glm::mix(from, to, i / 5.0f));
            Step();
        }
        // Without the release the button stays down, and the test can look at the object in
        // mid-drag or carry on moving it.
        if (release) {
            In().SetMouseButton(0, false);
            Step();
        }
    }
    void TouchDrag(glm::vec2 from, glm::vec2 to) {
        // Finger 1 is lifted again at the end, so a following TouchDrag starts a new touch.
        In().TouchDown(1, from);
        Step();
        for (int i = 1; i <= 5; ++i) {
            In().TouchMove(1, glm::mix(from, to, i / 5.0f));
            Step();
        }
        In().TouchUp(1);
        Step();
    }
};

TEST_F(DragTest, TheFirstObjectShowsItsInstructionAndTheFirstDragHintAndLocksTheNextOne) {
    Load();
    EXPECT_TRUE(Active("/UI/TaskPanel"));
    EXPECT_EQ(O("/UI/TaskPanel/Caption").GetComponent<engine::Text>()->GetText(),
              "Put the cup and the plate on the tray");
    EXPECT_FALSE(Active("/UI/TaskPanel/TaskButton"));
    EXPECT_TRUE(Active("/UI/DragHint")) << "the player has never dragged";
    EXPECT_FALSE(O("/Plate").GetComponent<engine::BoxCollider>()->Enabled());

    // A player who has dragged before sees no hint.
    world.Destroy(O("/UI"));
    for (const char* path : {"/Manager", "/MainCamera", "/Cup", "/Plate", "/CupPlace",
                             "/PlatePlace", "/CupMarker", "/PlateMarker"})
        world.Destroy(O(path));
    Step();
    world.Prefs().SetInt(game::keys::FirstDrag, 1);
    Load();
    EXPECT_FALSE(Active("/UI/DragHint"));
}

TEST_F(DragTest, ADraggedObjectFollowsTheFingerAtItsDepthAndSnapsIntoItsPlace) {
    Load();
    // The cup's centre is at (-2, 0), so the grab point lies 0.1 to the right of it and 0.1 above.
    const glm::vec3 grab(-1.9f, 0.1f, 0);  // off its centre: the offset is kept
    MouseDrag(Screen(grab), Screen({1.0f, 0.5f, 0}), false);
    EXPECT_TRUE(Drag("/Cup").IsDragging());
    EXPECT_TRUE(Active("/CupMarker")) << "the place is shown while dragging";
    EXPECT_FALSE(Active("/UI/TaskPanel"));
    EXPECT_FALSE(Active("/UI/DragHint"));
    EXPECT_EQ(world.Prefs().GetInt(game::keys::FirstDrag), 1);
    // The pointer is at (1.0, 0.5). Less the grab offset of (0.1, 0.1) that puts the centre at
    // (0.9, 0.4), while z stays 0.
    EXPECT_LT(glm::distance(Pos("/Cup"), glm::vec3(0.9f, 0.4f, 0)), 1e-3f);
    // Over its place and let go.
    In().SetMousePosition(Screen({2.1f, 0.2f, 0}));
    // The pointer at (2.1, 0.2) brings the centre to (2.0, 0.1), just 0.1 from the place. The move
    // is stepped before the release, so the snap is judged from there.
    Step();
    In().SetMouseButton(0, false);
    Step();

    // An assertion that stops the test, since the lookups below would throw if the cup had not
    // moved under its place.
    ASSERT_NE(world.FindByPath("/CupPlace/Cup"), nullptr) << "it goes with its place";
    EXPECT_TRUE(Drag("/CupPlace/Cup").IsPlaced());
    EXPECT_LT(glm::distance(Pos("/CupPlace/Cup"), Pos("/CupPlace")), 1e-5f);
    EXPECT_NEAR(O("/CupPlace/Cup").GetTransform().EulerAngles().y, 45.0f, 0.01f) << "its pose too";
    EXPECT_FALSE(Active("/CupMarker"));
    EXPECT_FALSE(O("/CupPlace/Cup").GetComponent<engine::BoxCollider>()->Enabled());
}

TEST_F(DragTest, PlacingAnObjectUnlocksTheNextMovesTheHighlightAndTheLastOneEndsTheChain) {
    Load();
    int completed = 0;
    // The listener sits on the plate because the event comes from the object that ends the chain;
    // placing the cup must leave the count at 0.
    Drag("/Plate").onLastObjectCompleted.AddListener([&] { ++completed; });
    MouseDrag(Screen(Pos("/Plate")), Screen({0, -1, 0}));
    EXPECT_LT(glm::distance(Pos("/Plate"), glm::vec3(-2, -2, 0)), 1e-3f)
        << "the plate cannot be grabbed before the cup is placed";

    // Taken before the cup is placed and still used afterwards: placing moves the object to
    // another parent and does not make a new one.
    engine::ShapeRenderer& handle = *O("/Cup/Handle").GetComponent<engine::ShapeRenderer>();
    StepFor(0.5);
    EXPECT_NE(handle.GetMaterial().color, glm::vec4(1.0f)) << "the cup pulses";
    TouchDrag(Screen(Pos("/Cup")), Screen(Pos("/CupPlace")));
    ASSERT_TRUE(Drag("/CupPlace/Cup").IsPlaced());
    // The pulse component is removed outright, not just disabled, and the material is back at its
    // white starting colour.
    EXPECT_EQ(O("/CupPlace/Cup/Handle").GetComponent<game::ColorChanger>(), nullptr);
    EXPECT_EQ(handle.GetMaterial().color, glm::vec4(1.0f)) << "its highlight is gone";
    EXPECT_TRUE(O("/Plate/Rim").GetComponent<game::ColorChanger>()->Enabled());
    EXPECT_TRUE(Drag("/Plate").Enabled());
    EXPECT_TRUE(O("/Plate").GetComponent<engine::BoxCollider>()->Enabled());
    EXPECT_EQ(completed, 0);

    Step();  // the plate's first frame
    // Grabbed at its centre and let go on its place, the plate has no offset, so the distance at
    // the release is about 0.
    TouchDrag(Screen(Pos("/Plate")), Screen(Pos("/PlatePlace")));
    EXPECT_TRUE(Drag("/PlatePlace/Plate").IsPlaced());
    EXPECT_EQ(completed, 1);

    // Placed objects no longer react.
    MouseDrag(Screen(Pos("/PlatePlace/Plate")), Screen({-3, 2, 0}));
    // The drag started right on the placed plate, yet it stays put and the event does not fire a
    // second time.
    EXPECT_LT(glm::distance(Pos("/PlatePlace/Plate"), Pos("/PlatePlace")), 1e-5f);
    EXPECT_EQ(completed, 1);
}

TEST_F(DragTest, LettingGoExactlyAtTheSnapDistancePlacesTheObject) {
    for (const bool exactly : {true, false}) {
        SCOPED_TRACE(exactly ? "at the distance" : "a hair beyond");
        Load();
        // The cup is held near (1.4, 0.3), about 0.67 from its place at (2, 0): the root of 0.6² +
        // 0.3². The button stays down so the distance can be measured first.
        MouseDrag(Screen(Pos("/Cup")), Screen({1.4f, 0.3f, 0}), false);
        DragObjectsUniversal& cup = Drag("/Cup");
        // Measured and not taken as 0.67, because the trip through screen coordinates rounds the
        // position and the comparison has to be exact.
        const float d = glm::distance(Pos("/Cup"), Pos("/CupPlace"));
        // nextafter gives the closest float below d, so in the second pass the cup is too far by
        // the smallest possible step. The two passes together pin the limit as inclusive.
        cup.snapDistance = exactly ? d : std::nextafter(d, 0.0f);
        // The pointer does not move between the measurement and the release, so the distance
        // judged is still d.
        In().SetMouseButton(0, false);
        Step();
        EXPECT_EQ(cup.IsPlaced(), exactly);
        world.Destroy(O("/UI"));
        for (const char* path : {"/Manager", "/MainCamera", "/Plate", "/CupPlace", "/PlatePlace",
                                 "/CupMarker", "/PlateMarker"})
            world.Destroy(O(path));
        // Destroyed through the reference, because its path is /CupPlace/Cup or /Cup depending on
        // whether it was placed.
        world.Destroy(cup.Object());
        Step();
    }
}

TEST_F(DragTest, AnObjectLetGoAwayFromItsPlaceGlidesOrJumpsBack) {
    for (const bool smooth : {true, false}) {
        SCOPED_TRACE(smooth ? "glides" : "jumps");
        Load(smooth);
        // (0, 1) is about 2.24 from the start at (-2, 0) and just as far from the place at (2, 0),
        // which is well outside the snap distance.
        MouseDrag(Screen(Pos("/Cup")), Screen({0, 1, 0}));
        EXPECT_FALSE(Drag("/Cup").IsPlaced());
        const float left = glm::distance(Pos("/Cup"), glm::vec3(-2, 0, 0));
        if (smooth) {
            // One frame has passed since the release. A glide has hardly begun by then, whereas a
            // jump is already complete, as the other branch checks.
            EXPECT_GT(left, 1.0f) << "on its way back";
            StepFor(1.0);
            EXPECT_LT(glm::distance(Pos("/Cup"), glm::vec3(-2, 0, 0)), 1e-3f);
        } else {
            EXPECT_LT(left, 1e-5f);
        }
        world.Destroy(O("/UI"));
        for (const char* path : {"/Manager", "/MainCamera", "/Cup", "/Plate", "/CupPlace",
                                 "/PlatePlace", "/CupMarker", "/PlateMarker"})
            world.Destroy(O(path));
        Step();
    }
}

TEST_F(DragTest, ATouchThatMissesStillEndsTheHintsButDragsNothing) {
    Load();
    // The finger lands on empty space and then slides onto the cup. An object is picked up by the
    // press itself, so passing over it later does nothing.
    TouchDrag(Screen({0, 3, 0}), Screen({-2, 0, 0}));
    EXPECT_FALSE(Active("/UI/TaskPanel"));
    EXPECT_FALSE(Active("/UI/DragHint"));
    // The marker is still up after the finger has lifted, because the cup has not been placed.
    EXPECT_TRUE(Active("/CupMarker"));
    EXPECT_EQ(world.Prefs().GetInt(game::keys::FirstDrag), 1);
    EXPECT_LT(glm::distance(Pos("/Cup"), glm::vec3(-2, 0, 0)), 1e-5f);
}

TEST_F(DragTest, OnlyTheFirstFingerDrivesTheDrag) {
    Load();
    In().TouchDown(1, Screen({0, 3, 0}));  // the first finger misses
    Step();
    // The second finger lands right on the cup while the first is still down elsewhere, and it
    // must not take over the drag.
    In().TouchDown(2, Screen(Pos("/Cup")));
    Step();
    In().TouchMove(2, Screen({0, 0, 0}));
    Step();
    EXPECT_FALSE(Drag("/Cup").IsDragging());
    In().TouchUp(1);
    In().TouchUp(2);
    // Both fingers are lifted and frames pass, so the next touch counts as a first finger again.
    Step(2);

    In().TouchDown(1, Screen(Pos("/Cup")));
    Step();
    In().TouchDown(2, Screen({3, 3, 0}));
    In().TouchMove(1, Screen({0, 0, 0}));
    Step();
    // The other finger moves by itself in this frame, so a cup that followed the latest movement
    // would leave (0, 0, 0).
    In().TouchMove(2, Screen({-3, -3, 0}));
    Step();
    EXPECT_TRUE(Drag("/Cup").IsDragging());
    EXPECT_LT(glm::distance(Pos("/Cup"), glm::vec3(0, 0, 0)), 1e-3f) << "the second is ignored";
}

TEST_F(DragTest, TheColourPulseFadesToItsColourAndBackAndRestartsFromWhereItIs) {
    Load();
    engine::ShapeRenderer& handle = *O("/Cup/Handle").GetComponent<engine::ShapeRenderer>();
    game::ColorChanger& pulse = *O("/Cup/Handle").GetComponent<game::ColorChanger>();
    pulse.colorChangeSpeed = 0.5f;
    // Switching off and on starts a new fade with the speed just set; the pulse had already been
    // running since the load.
    pulse.SetEnabled(false);
    pulse.SetEnabled(true);
    StepFor(0.25);
    // With the value at 0.5 one fade lasts half a second. Red goes from 1 to 0, so after 0.25 s it
    // is about 0.5.
    EXPECT_NEAR(handle.GetMaterial().color.r, 0.5f, 0.05f) << "half way to green";
    StepFor(0.3);
    // 0.55 s in all: red reached 0 at 0.5 s, and the remaining 0.05 s is a tenth of the way back,
    // so about 0.1.
    EXPECT_NEAR(handle.GetMaterial().color.r, 0.1f, 0.05f) << "green reached, on its way back";
    pulse.SetEnabled(false);
    const glm::vec4 held = handle.GetMaterial().color;
    StepFor(0.3);
    EXPECT_EQ(handle.GetMaterial().color, held) << "a disabled pulse stands still";
    pulse.SetEnabled(true);
    // Enabling takes the present colour as the one to fade back to, so a pulse stopped halfway
    // does not return to white afterwards.
    EXPECT_EQ(pulse.OriginalColor(), held) << "it starts again from the colour of the moment";
}

// Two items and a drop zone on one canvas, moved with pointer events instead of raw input. Whether
// a drop is accepted is decided by the thisok field written into the scene, so one test can go
// through both outcomes with the same gesture.
class DragItemTest : public testing_support::WorldTest {
  protected:
    DragItemTest() {
        for (const auto& e : engine::content::LoadAssetText(world, kAssets, "drag.json"))
            ADD_FAILURE() << e.message;
    }
    void Load(bool thisok) {
        const auto item = [&](const std::string& name, float x) {
            return Obj(name, {Rect({{"anchoredPosition", {x, 0}}, {"sizeDelta", {100, 100}}}),
                              Comp("Image"), Comp("CanvasGroup"),
                              Comp("AnimationController", {{"controller", "Pulse"}}),
                              Comp("DrageItems", {{"drop", "/Canvas/Box"}, {"thisok", thisok}})});
        };
        // At a scale factor of 2 a canvas unit covers two screen pixels. Item "0" is 100 units
        // wide and centred, so it spans x from 860 to 1060 on a 1920 pixel screen, clear of item
        // "1", whose centre is at 560.
        const json canvas =
            Obj("Canvas",
                {Rect(), Comp("Canvas", {{"scaleMode", "ConstantPixelSize"}, {"scaleFactor", 2}})},
                {Obj("Box", {Rect({{"anchoredPosition", {300, 0}}}),
                             Comp("AnimationController", {{"controller", "Pulse"}})}),
                 item("0", 0), item("1", -200)});
        const json scene = {{"objects", {canvas}}};
        const auto r = engine::content::LoadSceneText(world, scene.dump(), "items.json");
        ASSERT_TRUE(r.Ok()) << r.Report();
        Step();
    }
    bool Play(const std::string& path) {
        return game::GetAnimatorBool(*world.FindByPath(path), "Play");
    }
    engine::RectTransform& RectOf(const std::string& path) {
        return *world.FindByPath(path)->GetComponent<engine::RectTransform>();
    }
};

TEST_F(DragItemTest, AnItemFollowsThePointerOverTheCanvasAndFliesBackUnlessItIsAccepted) {
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted ? "accepted" : "not accepted");
        Load(accepted);
        EXPECT_TRUE(Play("/Canvas/0")) << "the first item pulses";
        EXPECT_FALSE(Play("/Canvas/1"));
        auto& pointer = world.Get<engine::PointerEvents>();
        const glm::vec2 centre(960, 540);  // item "0" at the middle of the screen
        pointer.PointerDown(centre);
        // This first small move, still inside the item, is enough to begin the drag and switch the
        // pulse from the item to the drop zone.
        pointer.PointerMove(centre + glm::vec2(40, 0));
        EXPECT_FALSE(Play("/Canvas/0"));
        EXPECT_TRUE(Play("/Canvas/Box")) << "the drop zone lights up";
        EXPECT_FALSE(
            world.FindByPath("/Canvas/0")->GetComponent<engine::CanvasGroup>()->blocksRaycasts)
            << "what lies under the item gets the pointer";
        pointer.PointerMove(centre + glm::vec2(400, 100));
        // The pointer is 400 right and 100 up from the press, in pixels. Divided by the scale
        // factor that is (200, 50), counted from the press and not added to the earlier 40 pixel
        // move.
        EXPECT_NEAR(RectOf("/Canvas/0").AnchoredPosition().x, 200.0f, 1e-3f) << "pixels / 2";
        EXPECT_NEAR(RectOf("/Canvas/0").AnchoredPosition().y, 50.0f, 1e-3f);
        // Both passes let go at the same point, so the different results below come from thisok
        // and not from where the item was dropped.
        pointer.PointerUp(centre + glm::vec2(400, 100));
        Step();
        auto* items = world.FindByPath("/Canvas/0")->GetComponent<game::DrageItems>();
        // The item blocks raycasts again after either outcome, so it can be hit by the pointer
        // once more.
        EXPECT_TRUE(
            world.FindByPath("/Canvas/0")->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
        if (accepted) {
            EXPECT_NEAR(RectOf("/Canvas/0").AnchoredPosition().x, 200.0f, 1e-3f) << "it stays";
            // An accepted item switches its own component off, while a returned one stays enabled
            // and pulses again, ready for another try.
            EXPECT_FALSE(items->Enabled());
        } else {
            EXPECT_NEAR(RectOf("/Canvas/0").AnchoredPosition().x, 0.0f, 1e-3f) << "back";
            EXPECT_NEAR(RectOf("/Canvas/0").AnchoredPosition().y, 0.0f, 1e-3f);
            EXPECT_TRUE(Play("/Canvas/0"));
            EXPECT_FALSE(Play("/Canvas/Box"));
            EXPECT_TRUE(items->Enabled());
        }
        // The next pass loads a canvas with the same name, so this one has to be gone before the
        // paths are looked up again.
        world.Destroy(*world.FindByPath("/Canvas"));
        Step();
    }
}

}  // namespace
}  // namespace characters_test
