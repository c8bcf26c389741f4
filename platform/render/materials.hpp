#pragma once
// Materials: the shared instances of the material assets. Each material asset has one instance
// for the World's life, made from the asset's record the first time anything asks for it: every
// renderer slot that names the material draws that instance, and code that changes it (the
// wardrobe putting a dress texture on the dress material) changes it for every such renderer at
// once — in this scene and in the scenes loaded after it, since the instance outlives scenes. So
// a choice made once lasts for the run, and a level that re-applies a stored choice finds it
// already on.
//
// Lifecycle: a World service made on first use (world.Get<engine::Materials>()); it holds the
// instances it made until the World ends. Renderers share them through std::shared_ptr.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/content/material.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/service.hpp"
#include "platform/render/material_instance.hpp"

namespace engine {

class World;

class Materials : public Service {
  public:
    explicit Materials(World& world) : world_(world) {}

    // The shared instance of a material asset; null for an empty handle. The asset's texture
    // names are looked up among the texture assets; one that names none is logged and left off.
    std::shared_ptr<MaterialInstance> Shared(const Asset<Material>& material);
    // The same by the asset's name; null, with a log line, when no material asset has it.
    std::shared_ptr<MaterialInstance> Shared(std::string_view name);
    // Drops the shared instance of a material whose asset was read again, so the next renderer
    // that asks gets one made from the new record; renderers that hold the old one keep it.
    void Forget(std::string_view name) { shared_.erase(std::string(name)); }

  private:
    std::shared_ptr<MaterialInstance> Make(const std::string& name, const Material& record);

    World& world_;
    std::unordered_map<std::string, std::shared_ptr<MaterialInstance>> shared_;
};

}  // namespace engine
