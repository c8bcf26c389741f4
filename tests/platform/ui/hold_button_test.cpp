// Held buttons: press and release reach authored calls with a bool argument and the Input's named
// buttons (so the driving canvas drives the car), and every press ends in exactly one release.
#include "platform/ui/hold_button.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <boost/describe.hpp>

#include "platform/content/scene_loader.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/ui/click_by_path.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "ui_fixture.hpp"

namespace engine {

// A ride's push button handler: true while pressed, false once released.
struct RideProbe : Component {
    // One entry for each call, in call order, so comparing the whole vector checks the arguments
    // and also catches a release that comes twice or not at all.
    std::vector<bool> presses;
    void btnPress(bool speed) { presses.push_back(speed); }
    // The scene text names btnPress as a string, and this description is what lists the method
    // under that name. Renaming the method means changing both calls in kRideScene.
    BOOST_DESCRIBE_CLASS(RideProbe, (), (btnPress), (), ())
};
ENGINE_REGISTER_COMPONENT(RideProbe);

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Press and release are bound to the same method and differ only in their argument, so one vector
// on the ride records both. Push is 200 by 200 around the screen's centre, which is why the tests
// press at kCentre.
constexpr const char* kRideScene = R"({"objects": [
  {"name": "Ride", "components": [{"type": "RideProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
   "children": [
     {"name": "Push", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [200, 200]}},
        {"type": "Image"},
        {"type": "HoldButton", "fields": {"inputButton": "Accelerate",
           "onPress": [{"object": "/Ride", "component": "RideProbe", "method": "btnPress",
                        "argument": true}],
           "onRelease": [{"object": "/Ride", "component": "RideProbe", "method": "btnPress",
                          "argument": false}]}}]}]}
]})";

class HoldButtonTest : public ui_testing::UiTest {
  protected:
    // Loads the scene and steps once before any test presses. The component pointers are looked up
    // by path, so the object names here must match those in kRideScene.
    HoldButtonTest() {
        const content::LoadResult r = content::LoadSceneText(world, kRideScene, "ride.json");
        EXPECT_TRUE(r.Ok()) << r.Report();
        ride = world.FindByPath("/Ride")->GetComponent<RideProbe>();
        push = world.FindByPath("/Canvas/Push")->GetComponent<HoldButton>();
        Step();
    }
    // Reads the state other gameplay code would see. The tests step the world between a press or
    // release and this check.
    bool Accelerating() { return world.GetInput().GetButton("Accelerate"); }

    RideProbe* ride;
    HoldButton* push;
};

TEST_F(HoldButtonTest, AuthoredPressAndReleaseCallsGetTheirBoolAndTheInputButtonIsHeldBetween) {
    ASSERT_TRUE(ui::PressByPath(world, "/Canvas/Push"));
    EXPECT_TRUE(push->IsHeld());
    EXPECT_THAT(ride->presses, ElementsAre(true));
    // Three more frames with the button down must not add calls: onPress runs on the press, not on
    // each frame of the hold.
    Step(3);
    EXPECT_TRUE(Accelerating()) << "held for as long as the finger stays down";
    EXPECT_THAT(ride->presses, ElementsAre(true));

    ASSERT_TRUE(ui::ReleaseByPath(world, "/Canvas/Push"));
    EXPECT_FALSE(push->IsHeld());
    EXPECT_THAT(ride->presses, ElementsAre(true, false));
    Step();
    EXPECT_FALSE(Accelerating());

    // A finger through the Input takes the same path, and lifting it off the button releases.
    Input& in = world.GetInput();
    // Changes made through the Input reach the button in the following Step, unlike the by-path
    // calls above, whose effect is checked without one.
    in.TouchDown(4, kCentre);
    Step();
    EXPECT_TRUE(push->IsHeld());
    // The button reaches 100 pixels from the centre, so 400 is far outside it.
    in.TouchMove(4, kCentre + glm::vec2(400, 0));
    Step();
    EXPECT_TRUE(push->IsHeld()) << "sliding off the button keeps the hold";
    in.TouchUp(4);
    Step();
    EXPECT_FALSE(push->IsHeld());
    // The vector was not cleared, so the first pair comes from the by-path press and the second
    // from the finger.
    EXPECT_THAT(ride->presses, ElementsAre(true, false, true, false));
}

TEST_F(HoldButtonTest, EveryPressEndsInOneRelease) {
    PointerEvents& events = world.Get<PointerEvents>();
    struct Case {
        const char* name;
        std::function<void()> act;  // with the button pressed by pointer 1
        std::vector<bool> presses;
    };
    // Each case ends the hold by a different route, yet expects the same two calls: one true, one
    // false.
    const Case cases[] = {
        {"hidden while held", [&] { push->Object().SetActive(false); }, {true, false}},
        {"disabled while held", [&] { push->SetEnabled(false); }, {true, false}},
        {"a second finger lifts first",
         [&] {
             // The hold belongs to pointer 1. Another pointer going down and up on the same button
             // adds neither a press nor a release.
             events.PointerDown(kCentre, 2);
             events.PointerUp(kCentre, 2);
             EXPECT_TRUE(push->IsHeld());
             events.PointerUp(kCentre, 1);
         },
         {true, false}},
        {"cancelled", [&] { events.PointerCancel(1); }, {true, false}},
        {"made not interactable, then lifted",
         [&] {
             // Losing interactability during a hold must not swallow the release, or the ride
             // would stay pressed. The lift that follows must not add a second one either.
             push->SetInteractable(false);
             events.PointerUp(kCentre, 1);
         },
         {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases leave the button inactive, disabled or not interactable, so all three
        // states are restored before the next press, and the calls recorded so far are dropped.
        push->Object().SetActive(true);
        push->SetEnabled(true);
        push->SetInteractable(true);
        ride->presses.clear();
        events.PointerDown(kCentre, 1);
        Step();
        // Without this, a press that never took hold would let the later check for a released
        // input button pass for nothing.
        ASSERT_TRUE(Accelerating());
        c.act();
        EXPECT_FALSE(push->IsHeld());
        EXPECT_EQ(ride->presses, c.presses);
        Step();
        EXPECT_FALSE(Accelerating());
        // The hidden and disabled cases never lift pointer 1, so it is ended here before the next
        // case presses with it again. This comes after the checks, so it can't supply a release
        // that the case itself failed to cause.
        events.PointerCancel(1);
    }

    // A button that is not interactable takes no press at all.
    ride->presses.clear();
    push->Object().SetActive(true);
    push->SetInteractable(false);
    events.PointerDown(kCentre, 1);
    events.PointerUp(kCentre, 1);
    EXPECT_TRUE(ride->presses.empty());
}

TEST_F(HoldButtonTest, ADragThatTheListUnderItTakesReleasesTheButton) {
    // The button sits in a scroll view: a drag scrolls the list and ends the hold at once.
    SceneObject& list = MakeRect("List", *world.FindByPath("/Canvas"), {0, 0}, {600, 600});
    list.AddComponent<RectMask>();
    SceneObject& content = MakeRect("Content", list, {0, 0}, {600, 2000});
    auto* scroll = list.AddComponent<ScrollView>();
    scroll->content = content.GetComponent<RectTransform>();
    push->Object().SetParent(&content, false);
    // Centred in the content, which is itself centred in the list, the button stays under kCentre
    // after the change of parent.
    RectOf(push->Object()).SetAnchoredPosition({0, 0});

    PointerEvents& events = world.Get<PointerEvents>();
    events.PointerDown(kCentre);
    EXPECT_TRUE(push->IsHeld());
    // The release has to come with this move, while the finger is still down and, at 30 pixels
    // from the centre, still over the button.
    events.PointerMove(kCentre + glm::vec2(0, 30));
    EXPECT_FALSE(push->IsHeld());
    EXPECT_THAT(ride->presses, ElementsAre(true, false));
    // The hold has already ended, so lifting the finger must not send a second false.
    events.PointerUp(kCentre + glm::vec2(0, 30));
    EXPECT_THAT(ride->presses, ElementsAre(true, false));
}

TEST_F(HoldButtonTest, HoldingOnScreenPedalAndSteeringTogetherDrivesTheCar) {
    SceneObject& road = world.CreateObject("Road");
    // The road is 1 high, so a centre at -0.5 puts its surface at y = 0. The car's box is 1.2 high
    // with its centre at 0.6, so its underside starts exactly on the road.
    road.GetTransform().SetPosition({0, -0.5f, 0});
    road.AddComponent<BoxCollider>()->size = {200, 1, 200};
    SceneObject& car = world.CreateObject("Car");
    auto* box = car.AddComponent<BoxCollider>();
    box->size = {1.8f, 1.2f, 4.0f};
    box->center = {0, 0.6f, 0};
    car.AddComponent<RigidBody>()->mass = 1200;
    car.AddComponent<CarController>();
    SceneObject& left = MakeImage("Left", *world.FindByPath("/Canvas"), {-600, 0}, {150, 150});
    left.AddComponent<HoldButton>()->inputButton = "Left";

    ASSERT_TRUE(ui::PressByPath(world, "/Canvas/Push"));
    ASSERT_TRUE(ui::PressByPath(world, "/Canvas/Left")) << "a second finger of its own";
    // Pressing a held button again is refused with a reason in the result, and the first hold goes
    // on: the release by path further down still succeeds.
    EXPECT_THAT(ui::PressByPath(world, "/Canvas/Left").reason, HasSubstr("already held"));
    StepFor(1.5);
    EXPECT_GT(car.GetTransform().Position().z, 3.0f);
    EXPECT_LT(car.GetTransform().Forward().x, -0.1f) << "turned left";
    ASSERT_TRUE(ui::ReleaseByPath(world, "/Canvas/Push"));
    ASSERT_TRUE(ui::ReleaseByPath(world, "/Canvas/Left"));
    EXPECT_THAT(ui::ReleaseByPath(world, "/Canvas/Left").reason, HasSubstr("not held"));
    Step();
    EXPECT_FALSE(world.GetInput().GetButton("Left"));
    EXPECT_FALSE(Accelerating());
}

}  // namespace
}  // namespace engine
