// What the window draws, gathered without a window: the listed renderers where their objects are
// now, see-through items from far to near with a layer above its part.
#include <gtest/gtest.h>

#include <functional>

#include "app/scene_draw_list.hpp"
#include "platform/core/world.hpp"
#include "platform/render/material_instance.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/tween/tweens.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::SceneObject;
using engine::ShapeRenderer;

using SceneDrawListTest = testing_support::WorldTest;

// One list is gathered again after each move, so a position remembered from an earlier Gather
// would show up as stale. The cases share the ball and run in order: each starts from the parent
// and place the last one left.
TEST_F(SceneDrawListTest, AShapeIsDrawnWhereItsObjectIsNow) {
    SceneObject& room = world.CreateObject("Room");
    SceneObject& other = world.CreateObject("Other");
    other.GetTransform().SetLocalPosition({0, 0, 10});
    SceneObject& ball = world.CreateObject("Ball", &room);
    ball.GetTransform().SetLocalPosition({1, 0, 0});
    ball.AddComponent<ShapeRenderer>()->shape = ShapeRenderer::Shape::Sphere;
    app::SceneDrawList list;
    auto drawnAt = [&] {
        list.Gather(world, glm::vec3(0, 0, -10));
        EXPECT_EQ(list.Count(), 1u);
        // Column 3 of the model matrix is the translation, so the world position. If the list is
        // empty, NAN makes the comparison that follows fail without reading a missing item.
        return list.Count() ? glm::vec3(list.Opaque()[0].model[3]) : glm::vec3(NAN);
    };
    ASSERT_EQ(drawnAt(), glm::vec3(1, 0, 0));

    struct Case {
        const char* what;
        std::function<void()> move;
        glm::vec3 at;
    };
    const Case cases[] = {
        {"its parent moves",
         [&] {
             room.GetTransform().SetLocalPosition({0, 2, 0});
         },
         {1, 2, 0}},
        {"it goes to another parent", [&] { ball.SetParent(&other, false); }, {1, 0, 10}},
        {"a tween carries it",
         [&] {
             // The target is in world space: under Other at z 10, a local (4, 0, 0) would end at
             // (4, 0, 10). The 0.2 s of steps outlast the 0.1 s tween.
             world.Get<engine::Tweens>().Move(ball, {4, 0, 0}, 0.1f);
             StepFor(0.2);
         },
         {4, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.move();
        const glm::vec3 p = drawnAt();
        EXPECT_NEAR(glm::distance(p, c.at), 0.0f, 1e-4f);
    }
}

TEST_F(SceneDrawListTest, SeeThroughItemsGoFromFarToNearWithALayerAboveItsPart) {
    auto glass = [&](const char* name, float z, int slots) -> ShapeRenderer& {
        SceneObject& o = world.CreateObject(name);
        o.GetTransform().SetLocalPosition({0, 0, z});
        auto* r = o.AddComponent<ShapeRenderer>();
        r->shape = ShapeRenderer::Shape::Sphere;
        r->materials.assign(slots, engine::MaterialSlot{});
        // The colour tells the items apart later: red is z / 100 and green the slot number, so
        // Far's layer is (0.08, 1, 0). Alpha 0.5 makes the slot see-through.
        for (int s = 0; s < slots; ++s)
            r->materials[s].color = {z / 100.0f, static_cast<float>(s), 0, 0.5f};
        return *r;
    };
    // Near is made before Far, so a list left in creation order would fail.
    glass("Near", 2, 1);
    glass("Far", 8, 2);  // its second slot is a layer over the sphere
    glass("Solid", 5, 1).materials[0].color.a = 1;
    // (A slot is read the first time the shape is drawn, so the change above counts.)
    app::SceneDrawList list;
    list.Gather(world, glm::vec3(0));
    ASSERT_EQ(list.Opaque().size(), 1u);
    ASSERT_EQ(list.Blended().size(), 3u);
    EXPECT_EQ(list.Blended()[0].color, glm::vec4(0.08f, 0, 0, 0.5f));
    EXPECT_EQ(list.Blended()[1].color, glm::vec4(0.08f, 1, 0, 0.5f)) << "the layer after its part";
    EXPECT_EQ(list.Blended()[2].color, glm::vec4(0.02f, 0, 0, 0.5f));
}

}  // namespace
