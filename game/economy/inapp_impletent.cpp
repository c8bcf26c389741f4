/*
 * Turns three stored item indices into textures on shared materials, then switches on the
 * accessories that are worn. Each index goes through StoredItemIndex, so a bad value becomes 0
 * before it reaches an array. All of it happens once, in OnStart, so an index stored later is not
 * picked up by a running instance.
 */
#include "game/economy/inapp_impletent.hpp"

#include <string_view>

#include "game/economy/texture_selection.hpp"
#include "game/flow/player_data.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/render/materials.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(Inapp_Impletent);

namespace {

// The texture of the item stored under `key`, or none when the array is empty.
engine::Asset<engine::Texture> Worn(engine::World& world, std::string_view key,
                                    const std::vector<engine::Asset<engine::Texture>>& textures) {
    // An empty array also gives index 0, which names no entry there, so emptiness is checked
    // before indexing.
    const int index = StoredItemIndex(world, key, textures.size(), "Inapp_Impletent");
    return textures.empty() ? engine::Asset<engine::Texture>() : textures[index];
}

}  // namespace

void Inapp_Impletent::OnStart() {
    engine::World& world = GetWorld();
    auto& materials = world.Get<engine::Materials>();
    const auto dress = Worn(world, keys::DressTextureID, PlayerText);
    if (auto m = materials.Shared(MainMeterial); m && dress)
        m->SetTexture(engine::MaterialInstance::kMainTex, dress);
    const auto headphone = Worn(world, keys::HeadphoneTextureID, HeadPhoneTexture);
    if (auto m = materials.Shared(HeadPhoneMaterial); m && headphone) {
        m->SetTexture(engine::MaterialInstance::kMainTex, headphone);
        // Setting only the main texture would leave the previous item's emission map on the shared
        // material.
        m->SetTexture(engine::MaterialInstance::kEmissionMap, headphone);
    }
    const auto watch = Worn(world, keys::WristWatchTextureID, WatchesTexture);
    if (auto m = materials.Shared(WatchesMaterials); m && watch)
        m->SetTexture(engine::MaterialInstance::kMainTex, watch);

    auto& prefs = world.Prefs();
    // Objects are only ever switched on here, so an accessory that must stay hidden when not worn
    // has to start inactive.
    if (prefs.GetInt(keys::WristWatch, 0) == 1)
        if (engine::SceneObject* watchObject = Wrist_Watch.Get()) watchObject->SetActive(true);
    if (prefs.GetInt(keys::HeadPhone, 0) == 1)
        if (engine::SceneObject* headphoneObject = HeadPhone.Get())
            headphoneObject->SetActive(true);
}

}  // namespace game
