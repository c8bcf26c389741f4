#pragma once
// GlSceneRenderer: draws the 3D scene of a World with OpenGL 3.3 — every active ShapeRenderer as
// its primitive shape, each part with its material slot and every further slot as a layer over
// the last part (colour times main texture, lit by one directional light and ambient light, plus
// emission times the emission texture), and every SpriteRenderer as a tinted quad — from the
// active camera. Opaque draws go first, see-through ones after them from far to near.
//
// What to draw is gathered by a SceneDrawList from the renderers that the World's Renderers
// service lists (no walk over the tree). Textures come from the World's Textures service, which
// reads the files when their scene or asset list loads; this renderer copies each picture to the
// GPU the first time it draws after the picture was read. A picture that was not read yet (a
// texture set by code) is read when it is first drawn. A shader that does not compile or link is
// logged once, with its name and the driver's message, and the scene is then only cleared.
//
// Lifecycle: made by the Desktop after its GL context exists and destroyed before the context;
// it draws one World and owns its GL program, meshes and GPU textures. The log it is given must
// outlive it.
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/scene_draw_list.hpp"

namespace engine {
class Log;
class Textures;
class World;
}  // namespace engine

namespace app {

class GlSceneRenderer {
  public:
    // `contentDir` is where texture files are read from when no asset folder was loaded.
    GlSceneRenderer(engine::Log& log, std::filesystem::path contentDir);
    ~GlSceneRenderer();
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    // Clears to the camera's background colour and draws the scene into a viewport of `size`
    // pixels. Returns the number of draws (a shape draws once per part and per extra slot).
    int Draw(engine::World& world, glm::ivec2 size);

    // Compiles and links a program from two shader sources; `name` names it in the log line of
    // each failure. Returns 0 when it fails.
    static unsigned BuildProgram(engine::Log& log, const char* name, const char* vertexSource,
                                 const char* fragmentSource);

  private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    void BuildMeshes();
    // Copies the pictures read since the last call to the GPU.
    void UploadTextures(const engine::Textures& textures);
    // The GPU texture of a picture id + 1 (0: none).
    unsigned GpuTexture(uint32_t id) const;
    void DrawItem(const SceneItem& item);

    engine::Log& log_;
    std::filesystem::path contentDir_;
    unsigned program_ = 0;
    int uModel_ = -1, uViewProj_ = -1, uNormal_ = -1, uColor_ = -1, uEmission_ = -1,
        uLightDir_ = -1, uUseTexture_ = -1, uUseEmissionMap_ = -1, uLit_ = -1, uTexture_ = -1,
        uEmissionMapSampler_ = -1;
    Mesh meshes_[kSceneMeshCount];
    std::vector<unsigned> gpuTextures_;  // by TextureImage::id
    SceneDrawList items_;
};

}  // namespace app
