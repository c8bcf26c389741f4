#pragma once
// GlSceneRenderer: draws the 3D scene of a World with OpenGL 3.3 — every active ShapeRenderer as
// its primitive shape in its material colour (or texture), lit by one directional light and
// ambient light, and every SpriteRenderer as a tinted quad — from the active camera.
// Lifecycle: made by the Desktop after its GL context exists and destroyed before the context;
// it owns its GL program, meshes and the textures it loaded (from the content folder, by name).
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {
class World;
class Camera;
}  // namespace engine

namespace app {

class GlSceneRenderer {
  public:
    explicit GlSceneRenderer(std::filesystem::path contentDir);
    ~GlSceneRenderer();
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    // Clears to the camera's background colour and draws the scene into a viewport of `size`
    // pixels. Returns the number of shapes drawn.
    int Draw(engine::World& world, glm::ivec2 size);

    // A texture by file name under the content folder; 0 when it cannot be read (then the
    // shape is drawn in its colour alone).
    unsigned Texture(const std::string& name);

  private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    enum MeshId { kBox, kSphere, kCylinder, kPlane, kHemisphere, kQuad, kMeshCount };

    void BuildMeshes();
    void DrawMesh(MeshId id, const glm::mat4& model, const glm::vec4& color,
                  const glm::vec3& emission, unsigned texture);

    std::filesystem::path contentDir_;
    unsigned program_ = 0;
    int uModel_ = -1, uViewProj_ = -1, uNormal_ = -1, uColor_ = -1, uEmission_ = -1,
        uLightDir_ = -1, uUseTexture_ = -1, uLit_ = -1;
    Mesh meshes_[kMeshCount];
    std::map<std::string, unsigned> textures_;
};

}  // namespace app
