/*
 * Draws the world through its active camera with one shader program and a set of unit meshes that
 * are built once and scaled by each item's model matrix. A frame clears the target, gathers the
 * visible items, uploads pictures that are not yet on the GPU, then draws the opaque items before
 * the blended ones. Picture ids are turned into GL textures through a list that grows in step with
 * the World's Textures. The constructor, Draw and the destructor all issue GL calls, so the same
 * context, or one sharing its objects, must be current for them.
 */
#include "app/gl_scene_renderer.hpp"

// Must come before glext.h, which declares the prototypes of the newer GL functions only when this
// is set.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/textures.hpp"

namespace app {

namespace {

// Locations 0, 1 and 2 are the attribute numbers that Upload sets up, so the two must change
// together. The normal has its own matrix because the model matrix would tilt it under uneven
// scale.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormal;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = normalize(uNormal * aNormal);
    vUv = aUv;
    gl_Position = uViewProj * uModel * vec4(aPos, 1.0);
}
)";

// A lit surface gets 0.45 from all sides plus up to 0.65 by its angle to the light: 1.10 facing
// it, 0.775 at 60 degrees, 0.45 when turned away. uLightDir is the way the light travels, hence
// the minus sign. The glow is added after lighting, so it looks the same in shade, and alpha comes
// from the colour and texture alone.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uLightDir;
uniform int uUseTexture;
uniform int uUseEmissionMap;
uniform int uLit;
uniform sampler2D uTexture;
uniform sampler2D uEmissionMap;
out vec4 fragColor;
void main() {
    vec4 base = uColor;
    if (uUseTexture == 1) base *= texture(uTexture, vUv);
    float light = 1.0;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        light = 0.45 + 0.65 * max(dot(n, -uLightDir), 0.0);
    }
    vec3 glow = uEmission;
    if (uUseEmissionMap == 1) glow *= texture(uEmissionMap, vUv).rgb;
    fragColor = vec4(base.rgb * light + glow, base.a);
}
)";

// One vertex as it lies in the GPU buffer. Upload passes its size and offsets to GL, so a new or
// retyped field needs a matching attribute there.
struct Vertex {
    glm::vec3 pos, normal;
    glm::vec2 uv;
};

// Adds a flat rectangle with centre c, where u and w reach from the centre to the edges, so they
// are half the side lengths. Texture coordinates run from (0, 0) at c - u - w to (1, 1) at c + u +
// w. The four vertices are not shared with other quads, which keeps box edges sharp under
// lighting.
void AddQuad(std::vector<Vertex>& v, std::vector<unsigned>& idx, glm::vec3 c, glm::vec3 u,
             glm::vec3 w, glm::vec3 n) {
    // Indices count from the start of the whole buffer, so what earlier calls added must be
    // skipped.
    const auto base = static_cast<unsigned>(v.size());
    v.push_back({c - u - w, n, {0, 0}});
    v.push_back({c + u - w, n, {1, 0}});
    v.push_back({c + u + w, n, {1, 1}});
    v.push_back({c - u + w, n, {0, 1}});
    for (unsigned i : {0u, 1u, 2u, 0u, 2u, 3u})
        idx.push_back(base + i);
}

// A sphere of radius 0.5 between latitudes `fromLat` and `toLat` (radians, -pi/2 .. pi/2).
void AddSphere(std::vector<Vertex>& v, std::vector<unsigned>& idx, float fromLat, float toLat) {
    // Each ring has 25 points for 24 segments: the last repeats the first position with a texture
    // u of 1, so the picture does not run backwards across the seam. With 13 rings that makes 325
    // vertices.
    constexpr int kSeg = 24, kRings = 12;
    const auto base = static_cast<unsigned>(v.size());
    for (int r = 0; r <= kRings; ++r) {
        const float lat = fromLat + (toLat - fromLat) * static_cast<float>(r) / kRings;
        for (int s = 0; s <= kSeg; ++s) {
            const float lon = glm::two_pi<float>() * static_cast<float>(s) / kSeg;
            const glm::vec3 n{std::cos(lat) * std::cos(lon), std::sin(lat),
                              std::cos(lat) * std::sin(lon)};
            // On a sphere around the origin the unit normal is also the direction of the point, so
            // half of it is the position.
            v.push_back(
                {n * 0.5f, n, {static_cast<float>(s) / kSeg, static_cast<float>(r) / kRings}});
        }
    }
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSeg; ++s) {
            // b is the point next to a on the following ring, 25 vertices later. With base 0, ring
            // 1 and segment 2, a is 27 and b is 52, giving the triangles 27, 52, 28 and 28, 52,
            // 53.
            const unsigned a = base + r * (kSeg + 1) + s, b = a + kSeg + 1;
            for (unsigned i : {a, b, a + 1, a + 1, b, b + 1})
                idx.push_back(i);
        }
}

// The round side of a cylinder of diameter 1 and height 1 standing on local Y.
void AddCylinderSide(std::vector<Vertex>& v, std::vector<unsigned>& idx) {
    // Vertices go in as pairs, bottom then top, with a repeated pair at the seam for the texture.
    // Normals are horizontal; the end discs have vertices of their own, so the rim shades as a
    // hard edge.
    constexpr int kSeg = 24;
    const auto base = static_cast<unsigned>(v.size());
    for (int s = 0; s <= kSeg; ++s) {
        const float lon = glm::two_pi<float>() * static_cast<float>(s) / kSeg;
        const glm::vec3 n{std::cos(lon), 0, std::sin(lon)};
        v.push_back({n * 0.5f + glm::vec3(0, -0.5f, 0), n, {static_cast<float>(s) / kSeg, 0}});
        v.push_back({n * 0.5f + glm::vec3(0, 0.5f, 0), n, {static_cast<float>(s) / kSeg, 1}});
    }
    for (int s = 0; s < kSeg; ++s) {
        // a and a + 1 are the bottom and top of this step, a + 2 and a + 3 those of the next.
        const unsigned a = base + 2 * s;
        for (unsigned i : {a, a + 1, a + 2, a + 2, a + 1, a + 3})
            idx.push_back(i);
    }
}

// The two discs that close that cylinder.
void AddCylinderEnds(std::vector<Vertex>& v, std::vector<unsigned>& idx) {
    constexpr int kSeg = 24;
    for (float y : {-0.5f, 0.5f}) {
        // Taken before the centre is added, so it is that vertex's own index: 0 for the lower disc
        // and 26 for the upper, after one centre and 25 rim points.
        const auto centre = static_cast<unsigned>(v.size());
        const glm::vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
        v.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
        for (int s = 0; s <= kSeg; ++s) {
            const float lon = glm::two_pi<float>() * static_cast<float>(s) / kSeg;
            v.push_back({{0.5f * std::cos(lon), y, 0.5f * std::sin(lon)},
                         n,
                         {0.5f + 0.5f * std::cos(lon), 0.5f + 0.5f * std::sin(lon)}});
        }
        // A fan of 24 triangles around the centre. The last one uses centre + 24 and centre + 25,
        // the repeated first rim point.
        for (int s = 0; s < kSeg; ++s)
            for (unsigned i : {centre, centre + 1 + s, centre + 2 + s})
                idx.push_back(i);
    }
}

// Creates the buffers of one mesh and hands their names to the caller, who must delete them. The
// vertex array remembers the attribute layout and the index buffer, so drawing later needs just
// the array bound. The count is of indices, as glDrawElements wants it, not of vertices.
void Upload(unsigned& vao, unsigned& vbo, unsigned& ibo, int& count, const std::vector<Vertex>& v,
            const std::vector<unsigned>& idx) {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(unsigned)),
                 idx.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // Unbound while the index buffer is still bound to it; unbinding that buffer first would
    // remove it from the array.
    glBindVertexArray(0);
    count = static_cast<int>(idx.size());
}

// Reads the driver's message for a program or a shader; the flag must match the kind of object, as
// GL has separate calls for the two.
std::string ShaderLog(unsigned object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL reports a length of 0 when there is no message. One zero byte then stays in the buffer
    // and the text ends up empty.
    std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    text.resize(std::strlen(text.c_str()));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text.empty() ? "no message from the driver" : text;
}

// Returns the compiled shader, or 0 after logging the driver's message. GL does not use 0 as a
// shader name, so callers can test for it.
unsigned Compile(engine::Log& log, const char* name, const char* stage, GLenum kind,
                 const char* source) {
    const unsigned s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return s;
    log.Error("shader {} ({} stage) does not compile: {}", name, stage, ShaderLog(s, false));
    glDeleteShader(s);
    return 0;
}

}  // namespace

unsigned GlSceneRenderer::BuildProgram(engine::Log& log, const char* name, const char* vertexSource,
                                       const char* fragmentSource) {
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    const unsigned vs = Compile(log, name, "vertex", GL_VERTEX_SHADER, vertexSource);
    const unsigned fs = Compile(log, name, "fragment", GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    const unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is just marked here; GL frees it when the program is deleted. This holds
    // for a failed link too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    log.Error("shader {} does not link: {}", name, ShaderLog(program, true));
    glDeleteProgram(program);
    return 0;
}

GlSceneRenderer::GlSceneRenderer(engine::Log& log, std::filesystem::path contentDir)
    : log_(log), contentDir_(std::move(contentDir)) {
    program_ = BuildProgram(log_, "scene (app/gl_scene_renderer.cpp)", kVertex, kFragment);
    // Without a program the locations are not looked up, and Draw stops after clearing, before it
    // would use them.
    if (program_) {
        uModel_ = glGetUniformLocation(program_, "uModel");
        uViewProj_ = glGetUniformLocation(program_, "uViewProj");
        uNormal_ = glGetUniformLocation(program_, "uNormal");
        uColor_ = glGetUniformLocation(program_, "uColor");
        uEmission_ = glGetUniformLocation(program_, "uEmission");
        uLightDir_ = glGetUniformLocation(program_, "uLightDir");
        uUseTexture_ = glGetUniformLocation(program_, "uUseTexture");
        uUseEmissionMap_ = glGetUniformLocation(program_, "uUseEmissionMap");
        uLit_ = glGetUniformLocation(program_, "uLit");
        uTexture_ = glGetUniformLocation(program_, "uTexture");
        uEmissionMapSampler_ = glGetUniformLocation(program_, "uEmissionMap");
    }
    BuildMeshes();
}

GlSceneRenderer::~GlSceneRenderer() {
    for (auto& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
    for (unsigned tex : gpuTextures_)
        if (tex) glDeleteTextures(1, &tex);
    if (program_) glDeleteProgram(program_);
}

void GlSceneRenderer::BuildMeshes() {
    // Fills one mesh slot. The enum value is the index into meshes_, and DrawItem looks it up the
    // same way.
    auto build = [&](SceneMesh id, auto&& fill) {
        std::vector<Vertex> v;
        std::vector<unsigned> idx;
        fill(v, idx);
        Mesh& m = meshes_[static_cast<int>(id)];
        Upload(m.vao, m.vbo, m.ibo, m.indexCount, v, idx);
    };
    // Half-edge vectors: a face centred on X with half edges Z and Y lies at x = 0.5 and is 1 by
    // 1, so the box is a unit cube around the origin.
    const glm::vec3 X{0.5f, 0, 0}, Y{0, 0.5f, 0}, Z{0, 0, 0.5f};
    build(SceneMesh::BoxSides, [&](auto& v, auto& idx) {
        AddQuad(v, idx, X, Z, Y, {1, 0, 0});
        AddQuad(v, idx, -X, Z, Y, {-1, 0, 0});
        AddQuad(v, idx, Z, X, Y, {0, 0, 1});
        AddQuad(v, idx, -Z, X, Y, {0, 0, -1});
    });
    build(SceneMesh::BoxEnds, [&](auto& v, auto& idx) {
        AddQuad(v, idx, Y, X, Z, {0, 1, 0});
        AddQuad(v, idx, -Y, X, Z, {0, -1, 0});
    });
    build(SceneMesh::Sphere, [](auto& v, auto& idx) {
        AddSphere(v, idx, -glm::half_pi<float>(), glm::half_pi<float>());
    });
    // From the equator to the top pole, with the flat underside left open. The texture's full
    // height is spread over this half.
    build(SceneMesh::Hemisphere,
          [](auto& v, auto& idx) { AddSphere(v, idx, 0.0f, glm::half_pi<float>()); });
    build(SceneMesh::CylinderSide, [](auto& v, auto& idx) { AddCylinderSide(v, idx); });
    build(SceneMesh::CylinderEnds, [](auto& v, auto& idx) { AddCylinderEnds(v, idx); });
    build(SceneMesh::Plane, [](auto& v, auto& idx) {
        AddQuad(v, idx, {0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
    });
    build(SceneMesh::Quad, [](auto& v, auto& idx) {
        AddQuad(v, idx, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
    });
}

void GlSceneRenderer::UploadTextures(const engine::Textures& textures) {
    // The list's size doubles as the position of the next picture to send. With 3 on the GPU and 5
    // known, pictures 3 and 4 are uploaded. This relies on Textures keeping its order, since
    // earlier entries are not sent again.
    while (gpuTextures_.size() < textures.Count()) {
        const engine::TextureImage& image =
            textures.Get(static_cast<uint32_t>(gpuTextures_.size()));
        unsigned tex = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // GL reads width times height times 4 bytes from the pointer, so rgba must hold that many.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image.rgba.data());
        // The minifying filter below reads the smaller levels; without them GL treats the texture
        // as incomplete and it samples as black.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gpuTextures_.push_back(tex);
    }
}

// Ids start at 1, so id 1 is slot 0. Id 0 and ids not uploaded yet give 0, and DrawItem then uses
// the plain colour.
unsigned GlSceneRenderer::GpuTexture(uint32_t id) const {
    return id > 0 && id <= gpuTextures_.size() ? gpuTextures_[id - 1] : 0;
}

// Draws one item with the program and camera uniforms that Draw has already set. Uniforms keep
// their values between draws, so every per-item one is written again here.
void GlSceneRenderer::DrawItem(const SceneItem& item) {
    // The inverse transpose keeps normals at right angles to a stretched surface: under a scale of
    // (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), and the shader restores its length.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4fv(uColor_, 1, glm::value_ptr(item.color));
    glUniform3fv(uEmission_, 1, glm::value_ptr(item.emission));
    const unsigned texture = GpuTexture(item.texture);
    const unsigned emissionMap = GpuTexture(item.emissionMap);
    glUniform1i(uLit_, item.lit ? 1 : 0);
    // With the flag at 0 the shader skips the lookup, so a texture still bound from an earlier
    // item has no effect.
    glUniform1i(uUseTexture_, texture ? 1 : 0);
    glUniform1i(uUseEmissionMap_, emissionMap ? 1 : 0);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    if (emissionMap) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, emissionMap);
    }
    const Mesh& mesh = meshes_[static_cast<int>(item.mesh)];
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
}

// Returns the number of gathered items, or 0 when it could do no more than clear. The clear comes
// before the checks, so a world without a camera still shows a plain background.
int GlSceneRenderer::Draw(engine::World& world, glm::ivec2 size) {
    engine::Camera* camera = engine::Camera::Active(world);
    const glm::vec4 bg = camera ? camera->backgroundColor : glm::vec4(0.1f, 0.1f, 0.12f, 1.0f);
    glViewport(0, 0, size.x, size.y);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || size.x <= 0 || size.y <= 0 || !program_) return 0;

    engine::Textures& textures = world.Get<engine::Textures>();
    // Set before gathering, which may read pictures from this folder. A folder that is already set
    // is kept.
    if (textures.ContentFolder().empty() && !contentDir_.empty())
        textures.SetContentFolder(contentDir_);
    // Gathering reads the pictures that were not read with their scenes; then every picture
    // read so far goes to the GPU.
    items_.Gather(world, camera->GetTransform().Position());
    // In the other order, an item whose picture was read just now would be drawn without it this
    // frame.
    UploadTextures(textures);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);  // a layer redraws its part at the same depth
    // The quads do not wind the same way: opposite sides of the box share their half edges, so one
    // of each pair would vanish with culling on.
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    const glm::mat4 viewProj = camera->ViewProjection(glm::vec2(size));
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    // Points mostly down. After normalizing, a surface facing straight up has a cosine of about
    // 0.87 and gets a light of about 1.01; one facing +X gets about 0.65.
    const glm::vec3 lightDir = glm::normalize(glm::vec3(-0.35f, -1.0f, 0.45f));
    glUniform3fv(uLightDir_, 1, glm::value_ptr(lightDir));
    // Texture units, not texture names; they must match GL_TEXTURE0 and GL_TEXTURE1 in DrawItem.
    glUniform1i(uTexture_, 0);
    glUniform1i(uEmissionMapSampler_, 1);

    // Opaque items go first and fill the depth buffer, so the blended ones behind them are hidden
    // and those in front mix with finished colours.
    glDisable(GL_BLEND);
    for (const SceneItem& i : items_.Opaque())
        DrawItem(i);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended items are tested against depth but do not write it, so one does not cut out another
    // drawn after it.
    glDepthMask(GL_FALSE);
    for (const SceneItem& i : items_.Blended())
        DrawItem(i);
    // Needed for the next frame as well: glClear obeys this mask, and the old depths would stay if
    // it were off.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glUseProgram(0);
    return static_cast<int>(items_.Count());
}

}  // namespace app
