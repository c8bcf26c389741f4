/*
 * Builds one MaterialInstance per material name on first request and hands the same one out
 * afterwards. Both Shared overloads try the cache first and fall back to Make, which copies the
 * record, resolves its textures and stores the result.
 */
#include "platform/render/materials.hpp"

#include "platform/core/world.hpp"

namespace engine {

std::shared_ptr<MaterialInstance> Materials::Shared(const Asset<Material>& material) {
    if (!material) return nullptr;
    // The cache is keyed by name, so a handle and a plain name reach the same instance.
    auto it = shared_.find(material.Name());
    if (it != shared_.end()) return it->second;
    return Make(material.Name(), *material.Get());
}

std::shared_ptr<MaterialInstance> Materials::Shared(std::string_view name) {
    auto it = shared_.find(std::string(name));
    if (it != shared_.end()) return it->second;
    const Asset<Material> asset = world_.Get<Assets>().Find<Material>(name);
    if (!asset) {
        world_.GetLog().Error("no material asset named '{}'", name);
        return nullptr;
    }
    return Make(asset.Name(), *asset.Get());
}

std::shared_ptr<MaterialInstance> Materials::Make(const std::string& name, const Material& record) {
    auto instance = std::make_shared<MaterialInstance>(name);
    instance->color = record.color;
    instance->emission = record.emission;
    const Assets& assets = world_.Get<Assets>();
    auto texture = [&](const std::string& textureName, const char* what) {
        if (textureName.empty()) return Asset<Texture>();
        Asset<Texture> t = assets.Find<Texture>(textureName);
        // A missing texture is only logged; the material is still made and cached with an empty
        // handle.
        if (!t)
            world_.GetLog().Error("material '{}': its {} '{}' is not a texture asset", name, what,
                                  textureName);
        return t;
    };
    instance->mainTexture = texture(record.texture, "texture");
    instance->emissionMap = texture(record.emissionMap, "emissionMap");
    // Both callers have just missed this name in the cache; emplace would not replace an existing
    // entry.
    shared_.emplace(name, instance);
    return instance;
}

}  // namespace engine
