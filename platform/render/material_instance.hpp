#pragma once
// MaterialInstance: a look that renderers draw — a colour, a main texture, an emission texture and
// an emission colour. A shared material (the instance of a material asset, see materials.hpp) is
// one object that every renderer naming it draws, so a change made through any handle is seen by
// all of them in the next frame; a renderer's own material (ShapeRenderer::GetMaterial) is a copy
// that only that renderer draws.
//
// Drawing: the colour multiplies the main texture (alpha below 1 is see-through); the emission
// colour, times the emission texture when there is one, is added after lighting (black: no glow).
// Textures can also be set and read by their shader property names, as the game's code names
// them: "_MainTex" (the main texture) and "_EmissionMap" (the emission texture).
//
// Lifecycle: held by std::shared_ptr — the Materials service and the renderers' slots share it,
// and it lives while any of them holds it. Plain data otherwise.
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/content/material.hpp"
#include "platform/core/assets.hpp"

namespace engine {

class MaterialInstance {
  public:
    static constexpr std::string_view kMainTex = "_MainTex";
    static constexpr std::string_view kEmissionMap = "_EmissionMap";

    MaterialInstance() = default;
    explicit MaterialInstance(std::string name) : name(std::move(name)) {}

    std::string name;
    glm::vec4 color{1.0f};
    Asset<Texture> mainTexture;
    Asset<Texture> emissionMap;
    glm::vec3 emission{0.0f};

    // Sets a texture by its property name (an empty handle clears it); false, changing nothing,
    // for a name this material has no texture for.
    bool SetTexture(std::string_view property, Asset<Texture> texture);
    // The texture of a property; an empty handle when none is set or the name is unknown.
    Asset<Texture> GetTexture(std::string_view property) const;
    static bool HasTextureProperty(std::string_view property);

    // A texture read straight from an image file under the content folder, for looks that
    // name a file instead of a texture asset.
    static Asset<Texture> TextureFile(const std::string& file);
};

}  // namespace engine
