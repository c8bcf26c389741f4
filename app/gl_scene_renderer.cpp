#include "app/gl_scene_renderer.hpp"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace app {

namespace {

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

const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uLightDir;
uniform int uUseTexture;
uniform int uLit;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 base = uColor;
    if (uUseTexture == 1) base *= texture(uTexture, vUv);
    float light = 1.0;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        light = 0.45 + 0.65 * max(dot(n, -uLightDir), 0.0);
    }
    fragColor = vec4(base.rgb * light + uEmission, base.a);
}
)";

struct Vertex {
    glm::vec3 pos, normal;
    glm::vec2 uv;
};

unsigned Compile(GLenum kind, const char* source) {
    const unsigned s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

void AddQuad(std::vector<Vertex>& v, std::vector<unsigned>& idx, glm::vec3 c, glm::vec3 u,
             glm::vec3 w, glm::vec3 n) {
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
    constexpr int kSeg = 24, kRings = 12;
    const auto base = static_cast<unsigned>(v.size());
    for (int r = 0; r <= kRings; ++r) {
        const float lat = fromLat + (toLat - fromLat) * static_cast<float>(r) / kRings;
        for (int s = 0; s <= kSeg; ++s) {
            const float lon = glm::two_pi<float>() * static_cast<float>(s) / kSeg;
            const glm::vec3 n{std::cos(lat) * std::cos(lon), std::sin(lat),
                              std::cos(lat) * std::sin(lon)};
            v.push_back(
                {n * 0.5f, n, {static_cast<float>(s) / kSeg, static_cast<float>(r) / kRings}});
        }
    }
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSeg; ++s) {
            const unsigned a = base + r * (kSeg + 1) + s, b = a + kSeg + 1;
            for (unsigned i : {a, b, a + 1, a + 1, b, b + 1})
                idx.push_back(i);
        }
}

void AddCylinder(std::vector<Vertex>& v, std::vector<unsigned>& idx) {
    constexpr int kSeg = 24;
    const auto base = static_cast<unsigned>(v.size());
    for (int s = 0; s <= kSeg; ++s) {
        const float lon = glm::two_pi<float>() * static_cast<float>(s) / kSeg;
        const glm::vec3 n{std::cos(lon), 0, std::sin(lon)};
        v.push_back({n * 0.5f + glm::vec3(0, -0.5f, 0), n, {static_cast<float>(s) / kSeg, 0}});
        v.push_back({n * 0.5f + glm::vec3(0, 0.5f, 0), n, {static_cast<float>(s) / kSeg, 1}});
    }
    for (int s = 0; s < kSeg; ++s) {
        const unsigned a = base + 2 * s;
        for (unsigned i : {a, a + 1, a + 2, a + 2, a + 1, a + 3})
            idx.push_back(i);
    }
    for (float y : {-0.5f, 0.5f}) {
        const auto centre = static_cast<unsigned>(v.size());
        const glm::vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
        v.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
        for (int s = 0; s <= kSeg; ++s) {
            const float lon = glm::two_pi<float>() * static_cast<float>(s) / kSeg;
            v.push_back({{0.5f * std::cos(lon), y, 0.5f * std::sin(lon)},
                         n,
                         {0.5f + 0.5f * std::cos(lon), 0.5f + 0.5f * std::sin(lon)}});
        }
        for (int s = 0; s < kSeg; ++s)
            for (unsigned i : {centre, centre + 1 + s, centre + 2 + s})
                idx.push_back(i);
    }
}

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
    glBindVertexArray(0);
    count = static_cast<int>(idx.size());
}

template <class F>
void ForEachActive(const engine::SceneObject& o, F&& f) {
    if (!o.ActiveSelf()) return;
    f(o);
    for (auto& ch : o.Children())
        ForEachActive(*ch, f);
}

}  // namespace

GlSceneRenderer::GlSceneRenderer(std::filesystem::path contentDir)
    : contentDir_(std::move(contentDir)) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, kVertex);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    uModel_ = glGetUniformLocation(program_, "uModel");
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uNormal_ = glGetUniformLocation(program_, "uNormal");
    uColor_ = glGetUniformLocation(program_, "uColor");
    uEmission_ = glGetUniformLocation(program_, "uEmission");
    uLightDir_ = glGetUniformLocation(program_, "uLightDir");
    uUseTexture_ = glGetUniformLocation(program_, "uUseTexture");
    uLit_ = glGetUniformLocation(program_, "uLit");
    BuildMeshes();
}

GlSceneRenderer::~GlSceneRenderer() {
    for (auto& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
    for (auto& [name, tex] : textures_)
        if (tex) glDeleteTextures(1, &tex);
    glDeleteProgram(program_);
}

void GlSceneRenderer::BuildMeshes() {
    auto build = [&](MeshId id, auto&& fill) {
        std::vector<Vertex> v;
        std::vector<unsigned> idx;
        fill(v, idx);
        Mesh& m = meshes_[id];
        Upload(m.vao, m.vbo, m.ibo, m.indexCount, v, idx);
    };
    build(kBox, [](auto& v, auto& idx) {
        const glm::vec3 X{0.5f, 0, 0}, Y{0, 0.5f, 0}, Z{0, 0, 0.5f};
        AddQuad(v, idx, X, Z, Y, {1, 0, 0});
        AddQuad(v, idx, -X, Z, Y, {-1, 0, 0});
        AddQuad(v, idx, Y, X, Z, {0, 1, 0});
        AddQuad(v, idx, -Y, X, Z, {0, -1, 0});
        AddQuad(v, idx, Z, X, Y, {0, 0, 1});
        AddQuad(v, idx, -Z, X, Y, {0, 0, -1});
    });
    build(kSphere, [](auto& v, auto& idx) {
        AddSphere(v, idx, -glm::half_pi<float>(), glm::half_pi<float>());
    });
    build(kHemisphere, [](auto& v, auto& idx) { AddSphere(v, idx, 0.0f, glm::half_pi<float>()); });
    build(kCylinder, [](auto& v, auto& idx) { AddCylinder(v, idx); });
    build(kPlane, [](auto& v, auto& idx) {
        AddQuad(v, idx, {0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
    });
    build(kQuad, [](auto& v, auto& idx) {
        AddQuad(v, idx, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
    });
}

unsigned GlSceneRenderer::Texture(const std::string& name) {
    if (name.empty()) return 0;
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    unsigned tex = 0;
    int w = 0, h = 0, channels = 0;
    const std::filesystem::path file = contentDir_ / name;
    if (unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4)) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        stbi_image_free(pixels);
    }
    textures_[name] = tex;
    return tex;
}

void GlSceneRenderer::DrawMesh(MeshId id, const glm::mat4& model, const glm::vec4& color,
                               const glm::vec3& emission, unsigned texture) {
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4fv(uColor_, 1, glm::value_ptr(color));
    glUniform3fv(uEmission_, 1, glm::value_ptr(emission));
    glUniform1i(uUseTexture_, texture ? 1 : 0);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    glBindVertexArray(meshes_[id].vao);
    glDrawElements(GL_TRIANGLES, meshes_[id].indexCount, GL_UNSIGNED_INT, nullptr);
}

int GlSceneRenderer::Draw(engine::World& world, glm::ivec2 size) {
    engine::Camera* camera = engine::Camera::Active(world);
    const glm::vec4 bg = camera ? camera->backgroundColor : glm::vec4(0.1f, 0.1f, 0.12f, 1.0f);
    glViewport(0, 0, size.x, size.y);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || size.x <= 0 || size.y <= 0) return 0;

    // Opaque shapes first, then see-through ones and sprites from far to near.
    struct Item {
        MeshId mesh;
        glm::mat4 model;
        glm::vec4 color;
        glm::vec3 emission;
        unsigned texture;
        bool lit;
        float distance;
    };
    std::vector<Item> opaque, blended;
    const glm::vec3 eye = camera->GetTransform().Position();
    auto add = [&](Item item) {
        const glm::vec3 at = glm::vec3(item.model[3]);
        item.distance = glm::length(at - eye);
        (item.color.a < 0.999f ? blended : opaque).push_back(item);
    };
    for (auto& root : world.Roots()) {
        ForEachActive(*root, [&](const engine::SceneObject& o) {
            const glm::mat4 world_ = o.GetTransform().LocalToWorldMatrix();
            for (auto* r : o.GetComponents<engine::ShapeRenderer>()) {
                if (!r->Enabled()) continue;
                const engine::MaterialSlot& m = r->Material();
                const unsigned tex = Texture(m.texture);
                const glm::mat4 at = glm::translate(world_, r->center);
                const glm::vec3 s = r->size;
                using Shape = engine::ShapeRenderer::Shape;
                switch (r->shape) {
                    case Shape::Box:
                        add({kBox, glm::scale(at, s), m.color, m.emission, tex, true, 0});
                        break;
                    case Shape::Sphere:
                        add({kSphere, glm::scale(at, s), m.color, m.emission, tex, true, 0});
                        break;
                    case Shape::Cylinder:
                        add({kCylinder, glm::scale(at, s), m.color, m.emission, tex, true, 0});
                        break;
                    case Shape::Plane:
                        add({kPlane, glm::scale(at, {s.x, 1, s.z}), m.color, m.emission, tex, true,
                             0});
                        break;
                    case Shape::Capsule: {
                        const float radius = std::min(s.x, s.z) * 0.5f;
                        const float body = s.y - 2 * radius;
                        if (body <= 0) {
                            add({kSphere, glm::scale(at, s), m.color, m.emission, tex, true, 0});
                            break;
                        }
                        add({kCylinder, glm::scale(at, {s.x, body, s.z}), m.color, m.emission, tex,
                             true, 0});
                        const float capY = body * 0.5f;
                        add({kHemisphere,
                             glm::scale(glm::translate(at, {0, capY, 0}), {s.x, 2 * radius, s.z}),
                             m.color, m.emission, tex, true, 0});
                        add({kHemisphere,
                             glm::scale(glm::translate(at, {0, -capY, 0}), {s.x, -2 * radius, s.z}),
                             m.color, m.emission, tex, true, 0});
                        break;
                    }
                }
            }
            for (auto* sr : o.GetComponents<engine::SpriteRenderer>()) {
                if (!sr->Enabled()) continue;
                const glm::vec2 local = sr->LocalSize();
                if (local.x <= 0 || local.y <= 0) continue;
                const glm::vec3 scale{local.x * (sr->flipX ? -1.0f : 1.0f),
                                      local.y * (sr->flipY ? -1.0f : 1.0f), 1.0f};
                Item item{kQuad,
                          glm::scale(world_, scale),
                          sr->FinalColor(),
                          glm::vec3(0),
                          sr->sprite ? Texture(sr->sprite->texture) : 0u,
                          false,
                          0};
                item.distance = glm::length(glm::vec3(item.model[3]) - eye);
                blended.push_back(item);
            }
        });
    }
    std::sort(blended.begin(), blended.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    const glm::mat4 viewProj = camera->ViewProjection(glm::vec2(size));
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    const glm::vec3 lightDir = glm::normalize(glm::vec3(-0.35f, -1.0f, 0.45f));
    glUniform3fv(uLightDir_, 1, glm::value_ptr(lightDir));
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);

    glDisable(GL_BLEND);
    for (const Item& i : opaque) {
        glUniform1i(uLit_, i.lit ? 1 : 0);
        DrawMesh(i.mesh, i.model, i.color, i.emission, i.texture);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Item& i : blended) {
        glUniform1i(uLit_, i.lit ? 1 : 0);
        DrawMesh(i.mesh, i.model, i.color, i.emission, i.texture);
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
    return static_cast<int>(opaque.size() + blended.size());
}

}  // namespace app
