#pragma once
// Physics layers. Every scene object has a layer (SceneObject::Layer, 0..31); casts take a mask
// of the layers they may hit (bit n = layer n). Layer 2 is "Ignore Raycast": the default mask of
// every cast leaves it out, so a collider there is only hit by a cast that names layer 2 in its
// mask. Layer 3 is "Ignore NavMesh": the navigation mesh's default mask leaves it out, so a
// collider there neither blocks the mesh nor carves it (door leaves, which open for whoever walks
// up, go there). Constants only; nothing here has a lifecycle.
namespace engine {

constexpr int kDefaultLayer = 0;
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kIgnoreNavMeshLayer = 3;

constexpr int kAllLayers = ~0;
// Every layer but "Ignore Raycast": the default of Raycast, Linecast and PickObject.
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

constexpr int LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? (1 << layer) : 0;
}

// Every layer but "Ignore NavMesh": the default of the navigation mesh's layer mask.
constexpr int kNavMeshLayers = ~LayerBit(kIgnoreNavMeshLayer);

}  // namespace engine
