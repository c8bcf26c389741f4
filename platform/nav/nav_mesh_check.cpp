#include "platform/nav/nav_mesh_check.hpp"

#include <fmt/format.h>

#include <optional>
#include <utility>

#include "platform/content/content_checks.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_obstacle.hpp"
#include "platform/nav/nav_tile_builder.hpp"
#include "platform/nav/nav_tile_grid.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"

namespace engine {

namespace {

struct Found {
    const Collider* collider;
    NavBounds bounds;
};

// The static colliders of a subtree, its inactive objects and disabled colliders included.
void Collect(const SceneObject& o, int layerMask, bool moving, std::vector<Found>& out) {
    for (const auto& comp : o.Components()) {
        if (auto* rb = dynamic_cast<const RigidBody*>(comp.get()); rb && rb->Enabled())
            moving = true;
        if (auto* ob = dynamic_cast<const NavMeshObstacle*>(comp.get()); ob && ob->Enabled())
            moving = true;
    }
    if (!moving && (LayerBit(o.Layer()) & layerMask))
        for (const auto& comp : o.Components()) {
            auto* c = dynamic_cast<const Collider*>(comp.get());
            if (!c || c->isTrigger || dynamic_cast<const CharacterController*>(c)) continue;
            out.push_back({c, BoundsOf(c->WorldBox())});
        }
    for (const auto& child : o.Children())
        Collect(*child, layerMask, moving, out);
}

// The first collider that takes the mesh of these trees past its limit, with what to say of it.
std::optional<std::pair<const Collider*, std::string>> TooLargeForMesh(
    const std::vector<SceneObject*>& roots) {
    const NavigationSettings settings;
    std::vector<Found> found;
    for (const SceneObject* root : roots)
        Collect(*root, settings.layerMask, false, found);
    if (found.empty()) return std::nullopt;
    NavBounds all = found.front().bounds;
    for (const Found& f : found)
        all = all.Union(f.bounds);
    // The same grid as the running game's first build of this scene.
    const NavTileGrid grid(settings, {all.min.x, all.min.z});
    NavTileSet covered(settings.maxTiles);
    for (const Found& f : found) {
        const TileRange range = grid.RangeOf(f.bounds);
        if (covered.Add(range)) continue;
        const bool alone = range.Count() > settings.maxTiles;
        return std::make_pair(
            f.collider,
            fmt::format("the navigation mesh cannot be built: this collider {}",
                        DescribeTooLarge(grid, settings, alone ? f.bounds : all, alone)));
    }
    return std::nullopt;
}

}  // namespace

// Under the content check. At a load the Navigation service says the same when it first builds
// the mesh (and builds none), which leaves the player walking.
ENGINE_REGISTER_SCENE_CHECK([](content::Check& check) {
    if (!check.Full()) return;
    if (auto tooLarge = TooLargeForMesh(check.Scene().Roots()))
        check.ErrorAt(*tooLarge->first, "", tooLarge->second);
});

std::vector<content::ContentError> CheckSceneNavMesh(World& world,
                                                     const std::filesystem::path& sceneFile) {
    std::vector<content::ContentError> errors;
    const std::string label = sceneFile.lexically_normal().generic_string();

    // Built inside a batch that stays open while we look: nothing in it is created or enabled,
    // so no component runs, and unloading it runs none either.
    world.BeginBatch();
    const content::LoadResult loaded = content::LoadSceneFile(world, sceneFile);
    if (loaded.Ok())
        if (auto tooLarge = TooLargeForMesh(loaded.roots))
            errors.push_back({label, "", tooLarge->first->Object().Path(),
                              tooLarge->first->TypeName(), "", tooLarge->second});

    // The unload takes the scene's templates out of the templates service as well (their objects
    // go with the check's world).
    world.UnloadSceneObjects();
    world.EndBatch();
    return errors;
}

}  // namespace engine
