/*
 * Maps the two shader property names onto the material's texture members, and wraps plain image
 * files as texture handles.
 */
#include "platform/render/material_instance.hpp"

namespace engine {

bool MaterialInstance::HasTextureProperty(std::string_view property) {
    return property == kMainTex || property == kEmissionMap;
}

bool MaterialInstance::SetTexture(std::string_view property, Asset<Texture> texture) {
    if (property == kMainTex) {
        mainTexture = std::move(texture);
        return true;
    }
    if (property == kEmissionMap) {
        emissionMap = std::move(texture);
        return true;
    }
    return false;
}

Asset<Texture> MaterialInstance::GetTexture(std::string_view property) const {
    if (property == kMainTex) return mainTexture;
    if (property == kEmissionMap) return emissionMap;
    return {};
}

Asset<Texture> MaterialInstance::TextureFile(const std::string& file) {
    if (file.empty()) return {};
    // The path serves as the handle's name and fills both Texture fields. Each call builds a new
    // Texture, so repeated calls for one file share no record.
    return Asset<Texture>(file, std::make_shared<const Texture>(Texture{file, file}));
}

}  // namespace engine
