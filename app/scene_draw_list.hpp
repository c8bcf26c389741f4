#pragma once
// SceneDrawList: what the window's renderer draws of a World, gathered without any OpenGL — each
// part and extra layer of every listed ShapeRenderer with its material slot, and every listed
// SpriteRenderer as a quad — so the cost of a frame's gathering can be measured and tested
// headless. Opaque items come in the order the renderers were enabled; see-through items and
// sprites from far to near (ties in that same order, so a layer stays above its part).
//
// The renderers come from the World's Renderers service (listed while enabled on active objects)
// and their world matrices from their transforms' caches, so gathering walks no tree and makes
// no lists of its own: once its lists have grown to the scene, a frame allocates nothing.
// Textures are named by the Textures service's picture ids; a picture not read yet is read here.
//
// Lifecycle: a value owned by GlSceneRenderer (or a benchmark); it keeps its lists between
// frames for their capacity and points at nothing once Gather returns but the renderers' images.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Textures;
class World;
}  // namespace engine

namespace app {

// The meshes the window's renderer builds once, each a unit shape.
enum class SceneMesh : uint8_t {
    BoxSides,
    BoxEnds,
    Sphere,
    Hemisphere,
    CylinderSide,
    CylinderEnds,
    Plane,
    Quad,
};
constexpr int kSceneMeshCount = 8;

struct SceneItem {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec3 emission;
    float distance;        // from the eye, for sorting see-through items
    uint32_t texture;      // the Textures picture id + 1; 0 for none
    uint32_t emissionMap;  // the same for the emission texture
    uint32_t order;        // place in gathering order, the tie-break when sorting
    SceneMesh mesh;
    bool lit;
};

class SceneDrawList {
  public:
    // Gathers the World's renderers as seen from `eye` (a world point).
    void Gather(engine::World& world, const glm::vec3& eye);

    const std::vector<SceneItem>& Opaque() const { return opaque_; }
    const std::vector<SceneItem>& Blended() const { return blended_; }
    size_t Count() const { return opaque_.size() + blended_.size(); }

  private:
    void Add(SceneItem item, const glm::vec3& eye);

    std::vector<SceneItem> opaque_, blended_;
    uint32_t next_ = 0;
};

}  // namespace app
