/*
 * Runs a wardrobe screen for three kinds of item that share one path: helpers turn an ItemType
 * into its list, selection and stored key, and the rest works on currentType. SelectItem dresses
 * the materials at once but stores an item as worn just when it is unlocked. Coins and rewarded
 * videos both end in Unlock, which writes the item's key before refreshing the panel. OnStart has
 * to load the selections before a category is shown, and OnDestroy puts the stored items back on
 * the materials.
 */
#include "game/economy/in_app_purchase.hpp"

#include <algorithm>
#include <string>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "game/ads/ad_load.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/ads/watch_video.hpp"
#include "game/economy/score_manager.hpp"
#include "game/flow/game_clock.hpp"
#include "game/flow/player_data.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/render/materials.hpp"
#include "platform/time/time.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(InAppPurchase);

namespace {

constexpr std::string_view kFree = "Free";

// Unset references are ignored by these helpers. A scene object has its own overload because it is
// switched directly, not through Object().
void SetShown(engine::Component* c, bool shown) {
    if (c) c->Object().SetActive(shown);
}

template <class C>
void SetShown(const engine::Ref<C>& ref, bool shown) {
    SetShown(ref.Get(), shown);
}

void SetShown(const engine::Ref<engine::SceneObject>& ref, bool shown) {
    if (engine::SceneObject* o = ref.Get()) o->SetActive(shown);
}

void SetClickable(const engine::Ref<engine::Button>& button, bool clickable) {
    if (engine::Button* b = button.Get()) b->SetInteractable(clickable);
}

}  // namespace

// --- the three categories ---------------------------------------------------------------------

WardrobeItems InAppPurchase::Items(ItemType type) const {
    switch (type) {
        case ItemType::Headphone:
            return HeadphoneSelection.Items();
        case ItemType::Watch:
            return WristSelection.Items();
        case ItemType::Dress:
            break;
    }
    return PlayerTexture.Items();
}

// Returns a reference so that OnStart and SelectItem can assign the selection through it. The
// selected item is the one being tried on; it may be locked and so differ from the worn id stored
// under IdKey.
int& InAppPurchase::Selected(ItemType type) {
    switch (type) {
        case ItemType::Headphone:
            return HeadphoneTextureID;
        case ItemType::Watch:
            return WristWatchTextureID;
        case ItemType::Dress:
            break;
    }
    return DressTextureID;
}

std::string_view InAppPurchase::IdKey(ItemType type) {
    switch (type) {
        case ItemType::Headphone:
            return keys::HeadphoneTextureID;
        case ItemType::Watch:
            return keys::WristWatchTextureID;
        case ItemType::Dress:
            break;
    }
    return keys::DressTextureID;
}

std::string_view InAppPurchase::Name(ItemType type) {
    switch (type) {
        case ItemType::Headphone:
            return "headphone";
        case ItemType::Watch:
            return "watch";
        case ItemType::Dress:
            break;
    }
    return "dress";
}

// An item without a key counts as locked, and so does a stored value other than 1. The empty check
// comes first, so the store is not asked for an empty key.
bool InAppPurchase::IsUnlocked(ItemType type, int index) const {
    const std::string_view key = Items(type).Key(index);
    return !key.empty() && GetWorld().Prefs().GetInt(key, 0) == 1;
}

// --- start ------------------------------------------------------------------------------------

void InAppPurchase::OnStart() {
    engine::World& world = GetWorld();
    auto& prefs = world.Prefs();
    // The first manager of every scene runs it at normal speed.
    world.Get<GameClock>().StartScene();

    TotalCoins = prefs.GetInt(keys::TotalCoins, 0);
    ShowWornAccessories();

    for (ItemType type : kTypes) {
        const WardrobeItems items = Items(type);
        if (items.Ragged())
            world.GetLog().Warning(
                "[InAppPurchase] The {} list has {} textures, {} prices, {} labels, {} ticks and "
                "{} keys; items past the shortest array have no price, label, tick or key.",
                Name(type), items.Count(), items.prices.size(), items.priceTexts.size(),
                items.ticks.size(), items.keys.size());
        Selected(type) = StoredItemIndex(world, IdKey(type), items.Count(), "InAppPurchase");
    }
    // Written before the two loops below, because ApplyTexture and MarkFree both read unlock flags
    // from this store.
    prefs.SetInt(keys::Drees1, 1);

    for (ItemType type : kTypes)
        ApplyTexture(type, Selected(type));

    SetClickable(DressPanel_btn, false);
    for (ItemType type : kTypes)
        MarkFree(type);

    DressPanelOn();
}

void InAppPurchase::ShowWornAccessories() {
    auto& prefs = GetWorld().Prefs();
    SetShown(HeadPhone, prefs.GetInt(keys::HeadPhone, 0) == 1);
    SetShown(Wrist_Watch, prefs.GetInt(keys::WristWatch, 0) == 1);
}

// Works in one direction: an unlocked item's price becomes the free text, while a locked item
// keeps the label it has. Items without a label are skipped.
void InAppPurchase::MarkFree(ItemType type) {
    const WardrobeItems items = Items(type);
    for (int i = 0; i < static_cast<int>(items.Count()); ++i)
        if (engine::Text* label = items.PriceText(i); label && IsUnlocked(type, i))
            label->SetText(std::string(kFree));
}

// --- textures ---------------------------------------------------------------------------------

void InAppPurchase::PutOn(ItemType type, int id) {
    const engine::Asset<engine::Texture> texture = Items(type).Texture(id);
    // An id without a texture leaves the material as it is, rather than clearing it.
    if (!texture) return;
    auto& materials = GetWorld().Get<engine::Materials>();
    switch (type) {
        case ItemType::Dress:
            if (auto m = materials.Shared(MainMaterial))
                m->SetTexture(engine::MaterialInstance::kMainTex, texture);
            break;
        case ItemType::Headphone:
            if (auto m = materials.Shared(Headphone_Material)) {
                m->SetTexture(engine::MaterialInstance::kMainTex, texture);
                // The same texture feeds the emission map, so the glow follows the chosen
                // headphone; setting just the main texture would leave the previous item's glow on
                // it.
                m->SetTexture(engine::MaterialInstance::kEmissionMap, texture);
            }
            break;
        case ItemType::Watch:
            if (auto m = materials.Shared(WristWatch_Material))
                m->SetTexture(engine::MaterialInstance::kMainTex, texture);
            break;
    }
}

// Separates trying on from wearing. With item 2 worn and item 5 locked, ApplyTexture(type, 5)
// shows texture 5 but the stored id stays 2, which is what OnDestroy puts back; once 5 is
// unlocked, the same call stores 5.
void InAppPurchase::ApplyTexture(ItemType type, int id) {
    PutOn(type, id);
    if (IsUnlocked(type, id)) GetWorld().Prefs().SetInt(IdKey(type), id);
}

// --- categories and the item panel ------------------------------------------------------------

void InAppPurchase::DressPanelOn() {
    ShowCategory(ItemType::Dress);
}

void InAppPurchase::HeadPhonePanelOn() {
    ShowCategory(ItemType::Headphone);
}

void InAppPurchase::WristWatch_PanelOn() {
    ShowCategory(ItemType::Watch);
}

// The type is set before RefreshPanel, which reads it to pick the list. The open category's own
// button is made unclickable.
void InAppPurchase::ShowCategory(ItemType type) {
    ClickSound();
    currentType = type;
    SetClickable(DressPanel_btn, type != ItemType::Dress);
    SetClickable(HeadPhonePanel_btn, type != ItemType::Headphone);
    SetClickable(WristWatchPanel_btn, type != ItemType::Watch);
    // Hides an accessory that was only tried on.
    ShowWornAccessories();
    SetShown(Dress_Panel, type == ItemType::Dress);
    SetShown(HeadPhone_Panel, type == ItemType::Headphone);
    SetShown(Wrist_Watch_Panel, type == ItemType::Watch);
    RefreshPanel();
}

// Rebuilds the panel from the selection and the stored keys and changes neither, so it can be
// called again whenever one of them changes. The play button and the two unlock buttons exclude
// each other.
void InAppPurchase::RefreshPanel() {
    const WardrobeItems items = Items(currentType);
    const int selected = Selected(currentType);
    MarkFree(currentType);
    for (int i = 0; i < static_cast<int>(items.ticks.size()); ++i)
        SetShown(items.Tick(i), i == selected);
    const bool unlocked = IsUnlocked(currentType, selected);
    SetShown(PlayBtn, unlocked);
    SetShown(UnlockTexte_Btn, !unlocked);
    SetShown(UnlockTexte_OnVideo, !unlocked);
    if (engine::Text* price = UnlockButtonPrice.Get()) {
        const std::optional<int> p = items.Price(selected);
        price->SetText(p ? std::to_string(*p) : std::string());
    }
}

// The index is checked before it is stored, because RefreshPanel and the unlock calls later look
// items up by it. An index out of range leaves the previous selection and the panel as they were.
void InAppPurchase::SelectItem(int index) {
    ClickSound();
    if (!Items(currentType).Has(index)) {
        GetWorld().GetLog().Warning("[InAppPurchase] SelectItem({}): the {} list has {} items.",
                                    index, Name(currentType), Items(currentType).Count());
        return;
    }
    Selected(currentType) = index;
    // A headphone or a watch is shown while it is tried on.
    if (currentType == ItemType::Headphone) SetShown(HeadPhone, true);
    if (currentType == ItemType::Watch) SetShown(Wrist_Watch, true);
    ApplyTexture(currentType, index);
    RefreshPanel();
}

// --- unlocking --------------------------------------------------------------------------------

void InAppPurchase::UnlockedWithCoins() {
    ClickSound();
    engine::World& world = GetWorld();
    // Read again, since coins may have been earned after OnStart. With 500 stored and a price of
    // 800, the test below fails on this number and TrySpend is not called.
    TotalCoins = world.Prefs().GetInt(keys::TotalCoins, 0);
    const ItemType type = currentType;
    const int id = Selected(type);
    const std::optional<int> price = Items(type).Price(id);
    if (!price) {
        world.GetLog().Error("[InAppPurchase] The {} list has no price for item {}.", Name(type),
                             id);
        return;
    }
    // An item without an unlock key can never be unlocked: it must cost nothing.
    if (!HasUnlockKey(type, id)) return;
    ScoreManager* wallet = ScoreManager::instance.Get();
    if (!wallet) {
        world.GetLog().Error("[InAppPurchase] No coin wallet in this scene; nothing is bought.");
        return;
    }
    // The check and the payment are one step, so coins still flying out of the wallet cannot pay
    // for a second item.
    if (TotalCoins < *price || !wallet->TrySpend(*price)) {
        SetShown(Not_enough_Coins, true);
        return;
    }
    Unlock(type, id);
}

// Asked before coins are taken or a video is requested, so the player does not pay for something
// that cannot be recorded. Unlock asks again, as it writes the key.
bool InAppPurchase::HasUnlockKey(ItemType type, int id) const {
    if (!Items(type).Key(id).empty()) return true;
    GetWorld().GetLog().Error(
        "[InAppPurchase] The {} list has no unlock key for item {}; it cannot be unlocked.",
        Name(type), id);
    return false;
}

// The common end of both ways to unlock. The key is written first, since ApplyTexture and
// RefreshPanel ask IsUnlocked: the other way round, the panel would still offer the item for sale.
void InAppPurchase::Unlock(ItemType type, int id) {
    if (!HasUnlockKey(type, id)) return;
    auto& prefs = GetWorld().Prefs();
    const WardrobeItems items = Items(type);
    const std::string_view key = items.Key(id);
    prefs.SetInt(key, 1);
    if (engine::Text* label = items.PriceText(id)) label->SetText(std::string(kFree));
    prefs.SetInt(IdKey(type), id);
    std::string message;
    switch (type) {
        case ItemType::Watch:
            // Separate from the item's key: ShowWornAccessories reads this flag, and without it
            // the new watch would be hidden again at the next category change. A dress has no such
            // object to show, so it needs no flag.
            prefs.SetInt(keys::WristWatch, 1);
            message = "You have unlocked Watch.";
            break;
        case ItemType::Headphone:
            prefs.SetInt(keys::HeadPhone, 1);
            message = "You have unlocked Headphone.";
            break;
        case ItemType::Dress:
            message = "You have unlocked new Dress.";
            break;
    }
    if (engine::Text* text = UnlockedText.Get()) text->SetText(std::move(message));
    SetShown(UnlockedPlayer, true);
    SetShown(PlayBtn, true);
    SetShown(UnlockTexte_Btn, false);
    SetShown(UnlockTexte_OnVideo, false);
    ApplyTexture(type, id);
    RefreshPanel();
}

void InAppPurchase::Unlock_WatchVideo() {
    ClickSound();
    // No video is asked of the player for an item that cannot be unlocked.
    if (!HasUnlockKey(currentType, Selected(currentType))) return;
    const engine::Ref<InAppPurchase> self(this);
    WatchVideo::WatchRewardedVideo(
        "TryDressInapp_Reward",
        [self] {
            if (InAppPurchase* wardrobe = self.Get())
                wardrobe->Unlock(wardrobe->currentType, wardrobe->Selected(wardrobe->currentType));
        },
        [self] {
            if (InAppPurchase* wardrobe = self.Get()) SetShown(wardrobe->Video_Not_Availble, true);
        });
}

// GetReward is copied into the callback, so the amount stays valid after this call has returned.
// TotalCoins is not changed here: UnlockedWithCoins reads the balance again before it uses it.
void InAppPurchase::GetCoins(int GetReward) {
    ClickSound();
    SetShown(Not_enough_Coins, false);
    const engine::Ref<InAppPurchase> self(this);
    WatchVideo::WatchRewardedVideo(
        "Coins_Reward",
        [self, GetReward] {
            InAppPurchase* wardrobe = self.Get();
            if (!wardrobe) return;
            if (ScoreManager* wallet = ScoreManager::instance.Get())
                wallet->AddPoints(GetReward);
            else
                wardrobe->GetWorld().GetLog().Error(
                    "[InAppPurchase] No coin wallet in this scene; the {} coins are not paid.",
                    GetReward);
            if (engine::Text* text = wardrobe->UnlockedText.Get())
                text->SetText(fmt::format("You have get {} coins.", GetReward));
            SetShown(wardrobe->UnlockedPlayer, true);
        },
        [self] {
            if (InAppPurchase* wardrobe = self.Get()) SetShown(wardrobe->Video_Not_Availble, true);
        });
}

// --- leaving ----------------------------------------------------------------------------------

void InAppPurchase::PlayLevel() {
    LeaveFor("LevelSelector");
}

void InAppPurchase::Back_To_Menu() {
    LeaveFor("MainMenu");
}

// The name is copied into a std::string for the callback, because a string_view does not own its
// characters. The flag largeBanner_ records that the banner was shown and still has to be hidden.
void InAppPurchase::LeaveFor(std::string_view scene) {
    ClickSound();
    if (AdManager* ads = AdManager::Instance.Get()) {
        ads->ShowLargeBanner();
        largeBanner_ = true;
    }
    ShowLoadingPanelFor(
        *this,
        [scene = std::string(scene)](InAppPurchase& wardrobe) {
            if (AdManager* ads = AdManager::Instance.Get()) ads->HideLargeBanner();
            // Cleared before the load, so OnDestroy does not hide the banner a second time.
            wardrobe.largeBanner_ = false;
            wardrobe.GetWorld().Scenes().LoadScene(scene);
        },
        true);
}

void InAppPurchase::HideGameObjedct(engine::SceneObject* target) {
    ClickSound();
    if (target) target->SetActive(false);
}

void InAppPurchase::OnDestroy() {
    // What was only tried on goes back to the worn item, since the materials outlive the scene.
    for (ItemType type : kTypes) {
        int worn = GetWorld().Prefs().GetInt(IdKey(type), 0);
        if (!Items(type).Has(worn)) worn = 0;  // reported when the wardrobe opened
        // PutOn rather than ApplyTexture: the look is restored while the stored ids stay
        // untouched, even when worn was replaced by 0 above.
        PutOn(type, worn);
    }
    if (largeBanner_)
        if (AdManager* ads = AdManager::Instance.Get()) ads->HideLargeBanner();
}

// --- every frame ------------------------------------------------------------------------------

void InAppPurchase::Update() {
    GlideCamera();
}

// The enum value of the category is the index into CameraPos, so the viewpoints must be listed in
// enum order. A missing viewpoint or camera leaves the view where it is.
void InAppPurchase::GlideCamera() {
    engine::SceneObject* camera = MainCamera.Get();
    const auto index = static_cast<size_t>(currentType);
    if (!camera || index >= CameraPos.size() || !CameraPos[index]) return;
    const engine::Transform& view = CameraPos[index]->GetTransform();
    engine::Transform& t = camera->GetTransform();
    // An exponential approach: about 95 % of the way in one second.
    const float step = std::min(1.0f, 3.0f * GetTime().deltaTime);
    // At 60 frames per second step is 3/60 = 0.05, so a frame covers a twentieth of the remaining
    // way. A frame of 0.5 s would give 1.5; the cap of 1 makes it land on the viewpoint instead of
    // going past it.
    t.SetPosition(glm::mix(t.Position(), view.Position(), step));
    t.SetRotation(glm::slerp(t.Rotation(), view.Rotation(), step));
}

void InAppPurchase::ClickSound() {
    if (!ClickButton) return;
    if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(ClickButton, 0.8f);
}

}  // namespace game
