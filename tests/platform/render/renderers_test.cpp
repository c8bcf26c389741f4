/*
 * Checks the values renderers work out from their fields and transform, the world's lists of the
 * shapes and sprites to draw, and the range of the screen's sleep timeout. The list test applies a
 * chain of changes to one room and reads the names back after each, so every step starts from the
 * state the previous one left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/renderers.hpp"
#include "platform/render/screen.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "support/world_fixture.hpp"

namespace engine {
namespace {

using Renderers = testing_support::WorldTest;

TEST_F(Renderers, AShapesWorldBoundsFollowItsTransform) {
    SceneObject& o = world.CreateObject("Table");
    o.GetTransform().SetPosition({10, 0, 5});
    o.GetTransform().SetEulerAngles({0, 90, 0});
    o.GetTransform().SetLocalScale({2, 1, 1});
    auto* shape = o.AddComponent<ShapeRenderer>();
    // These are full edge lengths, while Bounds holds half of them: 2 x 2 = 4 along x gives an
    // extent of 2, and the height of 1 gives 0.5.
    shape->size = {2, 1, 4};
    shape->center = {0, 0.5f, 0};
    const Bounds b = shape->WorldBounds();
    // Scaled to 4 x 1 x 4, then turned a quarter: x and z swap.
    EXPECT_NEAR(b.center.x, 10, 1e-4f);
    EXPECT_NEAR(b.center.y, 0.5f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 2, 1e-4f);
    EXPECT_NEAR(b.extents.z, 2, 1e-4f);
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-4f);

    // The bounds follow the shape field at once, and a plane ignores size.y, which is still 1
    // here.
    shape->shape = ShapeRenderer::Shape::Plane;
    EXPECT_EQ(shape->LocalBounds().extents.y, 0) << "a plane is flat";
}

TEST_F(Renderers, ASpriteRendererSizesAndTintsItsSprite) {
    SceneObject& o = world.CreateObject("Marker");
    auto* r = o.AddComponent<SpriteRenderer>();
    EXPECT_EQ(r->LocalSize(), glm::vec2(0));
    auto sprite = std::make_shared<Sprite>();
    sprite->size = {200, 100};
    sprite->pixelsPerUnit = 100;
    sprite->color = {1, 0.5f, 1, 1};
    r->sprite = Asset<Sprite>("Arrow", sprite);
    // Pixels divided by pixelsPerUnit: 200 / 100 = 2 wide and 100 / 100 = 1 high. Without a sprite
    // the size is zero, as checked above.
    EXPECT_EQ(r->LocalSize(), glm::vec2(2, 1));
    // SetAlpha clamps to 1, so 1.5 is stored as 1.
    r->SetAlpha(1.5f);
    EXPECT_EQ(r->Alpha(), 1.0f);
    r->color = {1, 1, 1, 0.25f};
    // The renderer's colour multiplies the sprite's channel by channel: green 1 x 0.5 = 0.5, alpha
    // 0.25 x 1 = 0.25.
    EXPECT_EQ(r->FinalColor(), glm::vec4(1, 0.5f, 1, 0.25f));
}

TEST_F(Renderers, ShapesAndSpritesAreListedWhileEnabledOnActiveObjectsInTheOrderEnabled) {
    SceneObject& room = world.CreateObject("Room");
    for (const char* name : {"Table", "Chair", "Lamp"})
        world.CreateObject(name, &room).AddComponent<ShapeRenderer>();
    world.CreateObject("Sign", &room).AddComponent<SpriteRenderer>();
    auto* chair = world.FindByPath("/Room/Chair")->GetComponent<ShapeRenderer>();
    // Unqualified, Renderers would mean the fixture alias above, so the engine's type needs its
    // full name.
    engine::Renderers& listed = world.Get<engine::Renderers>();
    auto shapes = [&] {
        std::string names;
        for (ShapeRenderer* r : listed.Shapes())
            names += (names.empty() ? "" : " ") + r->Object().Name();
        return names;
    };

    struct Case {
        const char* what;
        std::function<void()> change;
        const char* shapes;
    };
    // The order of the cases matters. The chair's object is still inactive when the room comes
    // back, so only the table and the lamp return, and the later cases count on that.
    const Case cases[] = {
        {"as built", [] {}, "Table Chair Lamp"},
        {"one disabled", [&] { chair->SetEnabled(false); }, "Table Lamp"},
        {"enabled again: last", [&] { chair->SetEnabled(true); }, "Table Lamp Chair"},
        {"its object deactivated", [&] { chair->Object().SetActive(false); }, "Table Lamp"},
        {"the room deactivated", [&] { room.SetActive(false); }, ""},
        {"the room back", [&] { room.SetActive(true); }, "Table Lamp"},
        {"a clone of the lamp", [&] { world.Clone(*world.FindByPath("/Room/Lamp"), &room); },
         "Table Lamp Lamp"},
        {"the table destroyed",
         [&] {
             // The table leaves the list by the end of the Step() that follows, so both calls
             // belong to this one change.
             world.Destroy(*world.FindByPath("/Room/Table"));
             Step();
         },
         "Lamp Lamp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(shapes(), c.shapes);
    }
    ASSERT_EQ(listed.Sprites().size(), 1u);
    world.FindByPath("/Room/Sign")->SetActive(false);
    EXPECT_TRUE(listed.Sprites().empty());
}

TEST_F(Renderers, TheScreensSleepTimeOutIsNeverTheSystemsOrSomeSeconds) {
    Screen& screen = world.Get<Screen>();
    EXPECT_EQ(screen.SleepTimeout(), Screen::kSystemSetting);
    // Ends on kSystemSetting, so the last check below can tell that the refused values 0 and -3
    // left the setting as it was.
    for (int ok : {Screen::kNeverSleep, 30, Screen::kSystemSetting}) {
        screen.SetSleepTimeout(ok);
        EXPECT_EQ(screen.SleepTimeout(), ok);
    }
    for (int bad : {0, -3})
        EXPECT_THROW(screen.SetSleepTimeout(bad), std::invalid_argument) << bad;
    EXPECT_EQ(screen.SleepTimeout(), Screen::kSystemSetting);
}

}  // namespace
}  // namespace engine
