#pragma once
// The content check's look at navigation: whether the static colliders of a scene fit in a
// navigation mesh (with NavigationSettings' defaults), told without building the mesh. The tiles
// the colliders need are counted, a bounded amount of work however large a collider is.
//
// Every static collider of the file counts, under active objects or not and enabled or not (a
// level switches its data object on later): a box, sphere or capsule collider that is not a
// trigger, on a layer of the mesh's mask, with no enabled RigidBody and no enabled
// NavMeshObstacle at or above it. Templates do not count.
//
// A plain function. It builds the scene's objects in `world` without running any of them (no
// component's hooks are called), then unloads them again; the world must hold no scene of its
// own (the content check's world holds only assets and shared templates).
#include <filesystem>
#include <vector>

#include "platform/content/content_error.hpp"

namespace engine {

class World;

// The errors of a scene whose navigation mesh could not be built: each names the scene file, a
// collider that takes the mesh past its limit, what it covers and the limit. A scene that does
// not load gives none (its loading errors are reported by the loader's check).
std::vector<content::ContentError> CheckSceneNavMesh(World& world,
                                                     const std::filesystem::path& sceneFile);

}  // namespace engine
