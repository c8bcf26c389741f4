/*
 * Turns a shape's authored material slots into the instances it is drawn with, and computes its
 * bounds. The public material methods go through Resolve, which fills live_ from `materials` once;
 * after that live_.list and live_.own must change together, one entry a slot. GetMaterial swaps a
 * shared instance for a private copy, and the SetSharedMaterial methods mark a slot as shared
 * again. OnEnable and OnDisable enter and leave the Renderers list.
 */
#include "platform/render/shape_renderer.hpp"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/mat4x4.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/materials.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(ShapeRenderer);

void ShapeRenderer::OnEnable() {
    GetWorld().Get<Renderers>().Add(*this);
}

void ShapeRenderer::OnDisable() {
    // Find is used here because the service may be absent, and then there is no list to leave.
    if (Renderers* r = GetWorld().Find<Renderers>()) r->Remove(*this);
}

// `resolved` is copied as well, so a clone of a renderer that has not resolved yet reads its own
// `materials` later.
ShapeRenderer::LiveSlots::LiveSlots(const LiveSlots& other)
    : resolved(other.resolved), list(other.list), own(other.own) {
    for (size_t i = 0; i < list.size(); ++i)
        if (own[i]) list[i] = std::make_shared<MaterialInstance>(*list[i]);
}

int ShapeRenderer::PartCount(Shape shape) {
    switch (shape) {
        case Shape::Box:
        case Shape::Capsule:
        case Shape::Cylinder:
            return 2;
        case Shape::Sphere:
        case Shape::Plane:
            return 1;
    }
    return 1;
}

void ShapeRenderer::Resolve() {
    if (live_.resolved) return;
    live_.resolved = true;
    Materials& shared = GetWorld().Get<Materials>();
    for (const MaterialSlot& slot : materials) {
        std::shared_ptr<MaterialInstance> instance;
        if (slot.material) instance = shared.Shared(slot.material);
        // A named material for which Shared gives no instance also falls back to the slot's own
        // fields.
        if (!instance) {
            instance = std::make_shared<MaterialInstance>();
            instance->color = slot.color;
            instance->mainTexture = MaterialInstance::TextureFile(slot.texture);
            instance->emission = slot.emission;
        }
        live_.list.push_back(std::move(instance));
        // A look described in the slot is already this renderer's alone.
        live_.own.push_back(!slot.material);
    }
}

// Call it after Resolve: before that the list is empty and any slot would throw.
void ShapeRenderer::CheckSlot(size_t slot, const char* what) const {
    if (slot >= live_.list.size())
        throw std::out_of_range(fmt::format("ShapeRenderer::{} on {}: slot {} of {}", what,
                                            Object().Name(), slot, live_.list.size()));
}

size_t ShapeRenderer::MaterialCount() {
    Resolve();
    return live_.list.size();
}

std::shared_ptr<MaterialInstance> ShapeRenderer::SharedMaterial(size_t slot) {
    Resolve();
    return slot < live_.list.size() ? live_.list[slot] : nullptr;
}

const ShapeRenderer::MaterialList& ShapeRenderer::SharedMaterials() {
    Resolve();
    return live_.list;
}

void ShapeRenderer::SetSharedMaterial(size_t slot, std::shared_ptr<MaterialInstance> material) {
    Resolve();
    CheckSlot(slot, "SetSharedMaterial");
    if (!material)
        throw std::invalid_argument(
            fmt::format("ShapeRenderer::SetSharedMaterial on {}: no material", Object().Name()));
    live_.list[slot] = std::move(material);
    // Even an instance that was private counts as shared once it is set here, so GetMaterial
    // copies it before handing it out for changes.
    live_.own[slot] = false;
}

void ShapeRenderer::SetSharedMaterial(size_t slot, const Asset<Material>& material) {
    Resolve();
    CheckSlot(slot, "SetSharedMaterial");
    if (!material)
        throw std::invalid_argument(
            fmt::format("ShapeRenderer::SetSharedMaterial on {}: the material asset is not set",
                        Object().Name()));
    SetSharedMaterial(slot, GetWorld().Get<Materials>().Shared(material));
}

void ShapeRenderer::SetSharedMaterials(MaterialList list) {
    Resolve();
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i])
            throw std::invalid_argument(
                fmt::format("ShapeRenderer::SetSharedMaterials on {}: slot {} has no material",
                            Object().Name(), i));
    // The flags take their length from `list`, so this has to run before the list is moved away.
    live_.own.assign(list.size(), false);
    live_.list = std::move(list);
}

MaterialInstance& ShapeRenderer::GetMaterial(size_t slot) {
    Resolve();
    // Only slot 0 can be created this way; any other slot of an empty list still fails in
    // CheckSlot.
    if (live_.list.empty() && slot == 0) {
        live_.list.push_back(std::make_shared<MaterialInstance>());
        live_.own.push_back(true);
    }
    CheckSlot(slot, "GetMaterial");
    // Copy on first use: pointers obtained earlier through SharedMaterial keep pointing at the
    // shared instance, which stays unchanged. Later calls find the flag set and return the same
    // copy.
    if (!live_.own[slot]) {
        auto copy = std::make_shared<MaterialInstance>(*live_.list[slot]);
        copy->name += " (Instance)";
        live_.list[slot] = std::move(copy);
        live_.own[slot] = true;
    }
    return *live_.list[slot];
}

void ShapeRenderer::SetColor(const glm::vec4& color) {
    GetMaterial(0).color = color;
}

Bounds ShapeRenderer::LocalBounds() const {
    // The absolute value keeps the extents positive for a negative size: (2, -4, 6) gives (1, 2,
    // 3).
    glm::vec3 half = glm::abs(size) * 0.5f;
    if (shape == Shape::Plane) half.y = 0.0f;
    return {center, half};
}

Bounds ShapeRenderer::WorldBounds() const {
    const Bounds local = LocalBounds();
    const glm::mat4 m = GetTransform().LocalToWorldMatrix();
    Bounds out;
    // w = 1 lets the centre take the matrix's translation; the extents below use only its rotation
    // and scale. A 2 x 2 x 2 box turned 45 degrees about Y gets x and z extents of about 1.414 and
    // keeps 1 in y.
    out.center = glm::vec3(m * glm::vec4(local.center, 1.0f));
    // The extents of a turned box: each world axis sums the absolute projections of the axes.
    for (int row = 0; row < 3; ++row)
        out.extents[row] = std::abs(m[0][row]) * local.extents.x +
                           std::abs(m[1][row]) * local.extents.y +
                           std::abs(m[2][row]) * local.extents.z;
    return out;
}

}  // namespace engine
