// The minimap: a top-down panel around the tracked object, shown by the panel's bool "on", with
// the floor plan under it, markers that levels switch on and off, the tracked object as an arrow
// with its heading and arrows on the rim for markers off the map.
#include <cmath>

#include <gtest/gtest.h>

#include "game/flow/map_marker_on_off.hpp"
#include "game/minimap/map_canvas_controller.hpp"
#include "game/minimap/map_marker.hpp"
#include "game/minimap/map_plan.hpp"
#include "platform/anim/animation_controller.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/rect_transform.hpp"
#include "support/world_fixture.hpp"

namespace {

using game::MapCanvasController;
using game::MapMarker;

class MinimapTest : public testing_support::WorldTest {
  protected:
    MinimapTest() {
        const char* assets = R"({"assets": [{"kind": "animationController", "name": "Map",
            "parameters": [{"name": "on", "type": "bool"}],
            "states": [{"name": "Idle", "length": 1}]},
            {"kind": "sprite", "name": "Arrow", "size": [64, 64], "color": [1, 1, 1, 1]}]})";
        for (const auto& e : engine::content::LoadAssetText(world, assets, "map.json"))
            ADD_FAILURE() << e.message;
        engine::SceneObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        panel = &world.CreateObject("Map", &canvas);
        panel->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 200});
        panel->AddComponent<engine::CanvasGroup>();
        anim = panel->AddComponent<engine::AnimationController>();
        anim->controller =
            world.Get<engine::Assets>().Find<engine::AnimationControllerAsset>("Map");
        map = panel->AddComponent<MapCanvasController>();
        player = &world.CreateObject("Player");
        map->SetTrackedObject(player);
    }
    MapMarker& Marker(const std::string& name, glm::vec3 at) {
        engine::SceneObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(at);
        return *o.AddComponent<MapMarker>();
    }
    // The drawn marker squares' places on the panel.
    std::vector<glm::vec2> Icons() {
        std::vector<glm::vec2> out;
        engine::SceneObject* root = panel->Find("Icons");
        if (!root || !root->ActiveInHierarchy()) return out;
        for (size_t i = 1; i < root->ChildCount(); ++i)
            if (root->Child(i)->ActiveSelf())
                out.push_back(
                    root->Child(i)->GetComponent<engine::RectTransform>()->AnchoredPosition());
        return out;
    }
    engine::SceneObject* panel;
    engine::AnimationController* anim;
    MapCanvasController* map;
    engine::SceneObject* player;
};

TEST_F(MinimapTest, TheBoolOnShowsATopDownViewAroundTheTrackedObject) {
    player->GetTransform().SetPosition({5, 0, 5});
    Marker("Shop", {17, 3, 5});   // 12 east: 12 × 100 / 30 = 40 to the right
    Marker("Park", {5, 0, -10});  // 15 south: 50 down
    Marker("Far", {100, 0, 0});   // beyond the 30 m radius
    Step();
    EXPECT_TRUE(Icons().empty()) << "hidden while \"on\" is false";
    EXPECT_FLOAT_EQ(panel->GetComponent<engine::CanvasGroup>()->Alpha(), 0.0f);

    anim->SetBool("on", true);
    Step();
    EXPECT_FLOAT_EQ(panel->GetComponent<engine::CanvasGroup>()->Alpha(), 1.0f);
    std::vector<glm::vec2> icons = Icons();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_NEAR(glm::distance(icons[0], glm::vec2(40, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(icons[1], glm::vec2(0, -50)), 0.0f, 1e-3f);
    engine::SceneObject* tracked = panel->Find("Icons")->Child(0);
    EXPECT_EQ(tracked->GetComponent<engine::RectTransform>()->AnchoredPosition(), glm::vec2(0));

    // The view follows the tracked object and, when asked, its heading.
    player->GetTransform().SetPosition({17, 0, 5});
    map->rotateWithTarget = true;
    // Facing east: the park (west and south of the player) is behind and to the right.
    player->GetTransform().SetEulerAngles({0, 90, 0});
    Step();
    icons = Icons();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_NEAR(glm::distance(icons[0], glm::vec2(0, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(icons[1], glm::vec2(50, -40)), 0.0f, 1e-3f);

    map->clampToEdge = true;
    map->rotateWithTarget = false;
    Step();
    EXPECT_EQ(Icons().size(), 3u) << "the far marker pinned to the rim";
    EXPECT_NEAR(glm::length(Icons()[2]), 100.0f - 14 * 0.75f, 1e-3f) << "just inside it";

    anim->SetBool("on", false);
    Step();
    EXPECT_TRUE(Icons().empty());
}

// One drawn picture: where it sits on the panel, its size, its turn and whether it is the arrow.
struct Drawn {
    glm::vec2 at;
    glm::vec2 size;
    float turn;  // the UI's Z rotation: counter-clockwise degrees
    bool arrow;
};

Drawn Picture(engine::SceneObject& o) {
    auto* rect = o.GetComponent<engine::RectTransform>();
    return {rect->AnchoredPosition(), rect->sizeDelta, rect->ZRotation(),
            static_cast<bool>(o.GetComponent<engine::Image>()->GetSprite())};
}

float Turn(float degrees) {  // into (-180, 180]
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f) degrees -= 360.0f;
    if (degrees <= -180.0f) degrees += 360.0f;
    return degrees;
}

TEST_F(MinimapTest, TheFloorPlanLiesUnderTheArrowsOfThePlayerAndOfAFarTarget) {
    anim->SetBool("on", true);
    map->arrowSprite = world.Get<engine::Assets>().Find<engine::Sprite>("Arrow");
    map->clampToEdge = true;
    player->GetTransform().SetPositionAndRotation({0, 0, 0}, engine::EulerToQuat({0, 90, 0}));
    auto* plan = world.CreateObject("Plan").AddComponent<game::MapPlan>();
    const glm::vec4 wall{0.2f, 0.2f, 0.2f, 1}, floor{0.9f, 0.85f, 0.7f, 1};
    plan->shapes = {{{0, 3}, {12, 6}, 0, floor},    // a room north of her
                    {{6, 3}, {6, 0.3f}, 90, wall},  // its east wall, running north-south
                    {{200, 0}, {4, 4}, 0, floor}};  // far away: not drawn
    Marker("Target", {90, 0, 0});                   // off the map, due east
    Step();

    engine::SceneObject* planRoot = panel->Find("Plan");
    ASSERT_NE(planRoot, nullptr);
    EXPECT_LT(planRoot->GetSiblingIndex(), panel->Find("Icons")->GetSiblingIndex())
        << "the plan draws under the icons";
    ASSERT_EQ(map->VisiblePlanShapes(), 2);
    const float k = 100.0f / 30.0f;  // panel units per metre
    const Drawn room = Picture(*planRoot->Child(0));
    EXPECT_NEAR(glm::distance(room.at, glm::vec2(0, 3 * k)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(room.size, glm::vec2(12 * k, 6 * k)), 0.0f, 1e-3f);
    const Drawn side = Picture(*planRoot->Child(1));
    EXPECT_NEAR(glm::distance(side.at, glm::vec2(6 * k, 3 * k)), 0.0f, 1e-3f);
    EXPECT_NEAR(Turn(side.turn), -90.0f, 1e-3f) << "turned a quarter clockwise, north-south";
    EXPECT_EQ(planRoot->ChildCount(), 2u) << "the far shape is left out";

    // She faces east: her arrow points right. The target east of her, off the map, is an arrow
    // on the rim pointing right as well.
    engine::SceneObject* icons = panel->Find("Icons");
    const Drawn her = Picture(*icons->Child(0));
    EXPECT_TRUE(her.arrow);
    EXPECT_NEAR(Turn(her.turn), -90.0f, 1e-3f);
    const Drawn target = Picture(*icons->Child(1));
    EXPECT_TRUE(target.arrow);
    EXPECT_NEAR(target.at.y, 0.0f, 1e-3f);
    EXPECT_GT(target.at.x, 80.0f);
    EXPECT_NEAR(Turn(target.turn), -90.0f, 1e-3f);

    // Within the radius the target is a square in its place again.
    player->GetTransform().SetPositionAndRotation({80, 0, 10}, glm::quat(1, 0, 0, 0));
    Step();
    const Drawn near = Picture(*icons->Child(1));
    EXPECT_FALSE(near.arrow);
    EXPECT_NEAR(glm::distance(near.at, glm::vec2(10 * k, -10 * k)), 0.0f, 1e-3f);
    EXPECT_NEAR(Turn(Picture(*icons->Child(0)).turn), 0.0f, 1e-3f) << "facing north: up";
    EXPECT_EQ(map->VisiblePlanShapes(), 0) << "the house is out of range now";

    // Turned with her heading, the plan turns the other way round her.
    player->GetTransform().SetPositionAndRotation({0, 0, 0}, engine::EulerToQuat({0, 90, 0}));
    map->rotateWithTarget = true;
    Step();
    EXPECT_NEAR(Turn(Picture(*icons->Child(0)).turn), 0.0f, 1e-3f) << "her arrow points up";
    EXPECT_NEAR(Turn(Picture(*planRoot->Child(1)).turn), 0.0f, 1e-3f)
        << "the north-south wall runs across";
    EXPECT_NEAR(glm::distance(Picture(*planRoot->Child(1)).at, glm::vec2(-3 * k, 6 * k)), 0.0f,
                1e-3f);
}

TEST_F(MinimapTest, MarkersSwitchedOffOrGoneLeaveTheMap) {
    anim->SetBool("on", true);
    MapMarker& shop = Marker("Shop", {10, 0, 0});
    MapMarker& park = Marker("Park", {0, 0, 10});
    MapMarker& home = Marker("Home", {-10, 0, 0});
    Step();
    EXPECT_EQ(map->VisibleMarkers(), 3);

    // A level's MapMarkerOnOff: enables first, then disables (an object in both ends up off).
    shop.SetEnabled(false);
    // The batch holds the new component back until both lists are filled; without it, it could act
    // on empty ones.
    world.BeginBatch();
    auto* lists = world.CreateObject("Level").AddComponent<game::MapMarkerOnOff>();
    lists->Enables = {&shop.Object(), &park.Object()};
    lists->Disables = {&park.Object(), &home.Object()};
    world.EndBatch();
    Step();
    EXPECT_TRUE(shop.Enabled());
    EXPECT_FALSE(park.Enabled());
    EXPECT_FALSE(home.Enabled());
    // The shop is the only one left: the park is in both lists and the later disabling wins, and
    // the home marker is only in Disables.
    EXPECT_EQ(map->VisibleMarkers(), 1);
    ASSERT_EQ(Icons().size(), 1u);
    EXPECT_NEAR(Icons()[0].x, 10.0f * 100 / 30, 1e-3f);

    // Destroying the marker's object must be enough to take it off the map, with no call to the
    // controller.
    world.Destroy(shop.Object());
    Step(2);
    EXPECT_EQ(map->VisibleMarkers(), 0);
    map->SetTrackedObject(nullptr);
    Step();
    EXPECT_TRUE(Icons().empty()) << "nothing to centre on";
}

}  // namespace
