#include "app/scene_draw_list.hpp"

#include <algorithm>
#include <array>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/renderers.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/textures.hpp"

namespace app {

namespace {

// One part of a shape: the meshes that make it up (a capsule's caps are two) and where each goes.
struct Part {
    struct Piece {
        SceneMesh mesh;
        glm::mat4 model;
    };
    std::array<Piece, 2> pieces{};
    int count = 0;
    void Add(SceneMesh mesh, const glm::mat4& model) { pieces[count++] = {mesh, model}; }
};

// The picture id + 1 of a texture file, reading it when it was not read with its scene; 0 for
// none (no file, or one that cannot be read).
uint32_t TextureId(engine::Textures& textures, const std::string& file) {
    if (file.empty()) return 0;
    const engine::TextureImage* image = textures.Find(file);
    if (!image) image = textures.Load(file);  // a failure is logged once
    return image ? image->id + 1 : 0;
}

// The parts of a shape filling its local box (see ShapeRenderer), placed by `at`.
std::array<Part, 2> PartsOf(const engine::ShapeRenderer& r, const glm::mat4& at) {
    using Shape = engine::ShapeRenderer::Shape;
    const glm::vec3 s = r.size;
    std::array<Part, 2> parts{};
    switch (r.shape) {
        case Shape::Box:
            parts[0].Add(SceneMesh::BoxSides, glm::scale(at, s));
            parts[1].Add(SceneMesh::BoxEnds, glm::scale(at, s));
            break;
        case Shape::Sphere:
            parts[0].Add(SceneMesh::Sphere, glm::scale(at, s));
            break;
        case Shape::Cylinder:
            parts[0].Add(SceneMesh::CylinderSide, glm::scale(at, s));
            parts[1].Add(SceneMesh::CylinderEnds, glm::scale(at, s));
            break;
        case Shape::Plane:
            parts[0].Add(SceneMesh::Plane, glm::scale(at, {s.x, 1, s.z}));
            break;
        case Shape::Capsule: {
            const float radius = std::min(s.x, s.z) * 0.5f;
            const float body = s.y - 2 * radius;
            if (body <= 0) {  // all cap: a sphere
                parts[1].Add(SceneMesh::Sphere, glm::scale(at, s));
                break;
            }
            parts[0].Add(SceneMesh::CylinderSide, glm::scale(at, {s.x, body, s.z}));
            const float capY = body * 0.5f;
            parts[1].Add(SceneMesh::Hemisphere,
                         glm::scale(glm::translate(at, {0, capY, 0}), {s.x, 2 * radius, s.z}));
            parts[1].Add(SceneMesh::Hemisphere,
                         glm::scale(glm::translate(at, {0, -capY, 0}), {s.x, -2 * radius, s.z}));
            break;
        }
    }
    return parts;
}

}  // namespace

void SceneDrawList::Add(SceneItem item, const glm::vec3& eye) {
    item.distance = glm::length(glm::vec3(item.model[3]) - eye);
    item.order = next_++;
    (item.color.a < 0.999f ? blended_ : opaque_).push_back(item);
}

void SceneDrawList::Gather(engine::World& world, const glm::vec3& eye) {
    opaque_.clear();
    blended_.clear();
    next_ = 0;
    engine::Renderers& renderers = world.Get<engine::Renderers>();
    engine::Textures& textures = world.Get<engine::Textures>();
    const engine::MaterialInstance white;
    for (engine::ShapeRenderer* r : renderers.Shapes()) {
        if (!(r->opacity > 0.001f)) continue;  // faded out
        const float opacity = std::min(r->opacity, 1.0f);
        const glm::mat4 at =
            glm::translate(r->Object().GetTransform().LocalToWorldMatrix(), r->center);
        const std::array<Part, 2> parts = PartsOf(*r, at);
        // Part i takes slot i (the last slot for the parts past it); slots past the last part
        // draw that part again, on top.
        const auto& slots = r->SharedMaterials();
        const int partCount = engine::ShapeRenderer::PartCount(r->shape);
        const int slotCount = static_cast<int>(slots.size());
        const int draws = std::max(partCount, slotCount);
        for (int k = 0; k < draws; ++k) {
            const Part& part = parts[std::min(k, partCount - 1)];
            const engine::MaterialInstance& m =
                slotCount ? *slots[std::min(k, slotCount - 1)] : white;
            const uint32_t tex = m.mainTexture ? TextureId(textures, m.mainTexture->file) : 0;
            const uint32_t glow = m.emissionMap ? TextureId(textures, m.emissionMap->file) : 0;
            const glm::vec4 color{glm::vec3(m.color), m.color.a * opacity};
            for (int p = 0; p < part.count; ++p)
                Add({part.pieces[p].model, color, m.emission, 0, tex, glow, 0, part.pieces[p].mesh,
                     true},
                    eye);
        }
    }
    for (engine::SpriteRenderer* sr : renderers.Sprites()) {
        const glm::vec2 local = sr->LocalSize();
        if (local.x <= 0 || local.y <= 0) continue;
        const glm::vec3 scale{local.x * (sr->flipX ? -1.0f : 1.0f),
                              local.y * (sr->flipY ? -1.0f : 1.0f), 1.0f};
        SceneItem item{glm::scale(sr->Object().GetTransform().LocalToWorldMatrix(), scale),
                       sr->FinalColor(),
                       glm::vec3(0),
                       0,
                       sr->sprite ? TextureId(textures, sr->sprite->texture) : 0u,
                       0u,
                       0,
                       SceneMesh::Quad,
                       false};
        item.distance = glm::length(glm::vec3(item.model[3]) - eye);
        item.order = next_++;
        blended_.push_back(item);
    }
    // Far to near; equal distances keep the gathering order, so a layer stays above its part.
    std::sort(blended_.begin(), blended_.end(), [](const SceneItem& a, const SceneItem& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });
}

}  // namespace app
