#pragma once
// InAppPurchase: the wardrobe screen ("InApp"). The player dresses the player character in a
// dress, a headphone and a wristwatch, each chosen from its category's item list. Any item can be
// tried on (its texture goes onto the category's shared material at once); it becomes the worn
// item, stored under "DressTextureID", "HeadphoneTextureID" or "WristWatchTextureID" and used by
// the levels (Inapp_Impletent), only once it is unlocked, with coins (ScoreManager::TrySpend) or
// by a rewarded video ("TryDressInapp_Reward"). A video can also pay coins here ("Coins_Reward").
// The camera glides to the open category's viewpoint; play and back leave behind the ad loading
// panel for "LevelSelector" and "MainMenu".
//
// Keys: the per-item unlock keys of the three lists (1 = unlocked; the first dress's, "Drees1",
// is set every time the wardrobe opens), the three worn-item indices, "HeadPhone" and
// "WristWatch" (1 = the accessory is worn, set when one of its items is unlocked) and
// "TotalCoins". An item whose list has no unlock key for it cannot be unlocked: neither coins nor
// a video are taken for it (an error names the list and the item). A stored index that names no
// item of its list reads as item 0, with a warning;
// SelectItem with an index that names no item of the open list is logged and changes nothing.
//
// Tried-on items: a locked item stays on the wardrobe character until the category changes (for
// the accessories, which are hidden again unless worn) or the wardrobe ends. The materials are
// shared for the whole run, so when the wardrobe ends it puts the worn items' textures back on
// them: a locked item is never carried into another scene.
//
// Lifecycle: a component of the wardrobe scene, owned by its scene object. The completions it
// leaves with the loading panel and the rewarded-video callbacks hold a weak handle to it and do
// nothing once it is gone. The static ID outlives it (the dialogue box reads it).
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "game/economy/texture_selection.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/content/material.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace game {

class InAppPurchase : public engine::Component {
  public:
    enum class ItemType { Dress = 0, Headphone = 1, Watch = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(ItemType, Dress, Headphone, Watch)

    // Index of the player picture that the dialogue box shows; the main menu sets it to 0.
    static inline int ID = 0;

    engine::Asset<engine::Material> MainMaterial;
    engine::Asset<engine::Material> Headphone_Material;
    engine::Asset<engine::Material> WristWatch_Material;
    engine::Ref<engine::Text> UnlockButtonPrice;
    TextureSelection PlayerTexture;
    HeadPhoneTexture HeadphoneSelection;
    WristwatchTexture WristSelection;
    std::vector<engine::Ref<engine::SceneObject>> CameraPos;  // by ItemType
    engine::Ref<engine::SceneObject> MainCamera;
    engine::Ref<engine::SceneObject> HeadPhone;
    engine::Ref<engine::SceneObject> Wrist_Watch;
    engine::Ref<engine::SceneObject> AllThings;
    engine::Ref<engine::Button> PlayBtn;
    engine::Ref<engine::Button> UnlockTexte_Btn;
    engine::Ref<engine::Button> UnlockTexte_OnVideo;
    engine::Ref<engine::Button> WristWatchPanel_btn;
    engine::Ref<engine::Button> DressPanel_btn;
    engine::Ref<engine::Button> HeadPhonePanel_btn;
    engine::Ref<engine::Image> UnlockedPlayer;
    engine::Ref<engine::Text> UnlockedText;
    engine::Ref<engine::Image> Video_Not_Availble;
    engine::Ref<engine::Image> Not_enough_Coins;
    engine::Ref<engine::Image> RewardPopup;
    engine::Ref<engine::Image> Wrist_Watch_Panel;
    engine::Ref<engine::Image> Dress_Panel;
    engine::Ref<engine::Image> HeadPhone_Panel;
    engine::Asset<engine::AudioClip> ClickButton;

    // Not authored: the selected item of each category, the balance read from "TotalCoins" and
    // the open category.
    int DressTextureID = 0;
    int HeadphoneTextureID = 0;
    int WristWatchTextureID = 0;
    int TotalCoins = 0;
    ItemType currentType = ItemType::Dress;

    // Category tabs.
    void DressPanelOn();
    void HeadPhonePanelOn();
    void WristWatch_PanelOn();
    // An item of the open category: tried on, and worn when it is unlocked.
    void SelectItem(int index);
    void UnlockedWithCoins();
    void Unlock_WatchVideo();
    // A rewarded video that pays `GetReward` coins.
    void GetCoins(int GetReward);
    void PlayLevel();
    void Back_To_Menu();
    void HideGameObjedct(engine::SceneObject* target);

    void OnStart() override;
    void Update() override;
    void OnDestroy() override;

    BOOST_DESCRIBE_CLASS(InAppPurchase, (),
                         (MainMaterial, Headphone_Material, WristWatch_Material, UnlockButtonPrice,
                          PlayerTexture, HeadphoneSelection, WristSelection, CameraPos, MainCamera,
                          HeadPhone, Wrist_Watch, AllThings, PlayBtn, UnlockTexte_Btn,
                          UnlockTexte_OnVideo, WristWatchPanel_btn, DressPanel_btn,
                          HeadPhonePanel_btn, UnlockedPlayer, UnlockedText, Video_Not_Availble,
                          Not_enough_Coins, RewardPopup, Wrist_Watch_Panel, Dress_Panel,
                          HeadPhone_Panel, ClickButton, DressPanelOn, HeadPhonePanelOn,
                          WristWatch_PanelOn, SelectItem, UnlockedWithCoins, Unlock_WatchVideo,
                          GetCoins, PlayLevel, Back_To_Menu, HideGameObjedct),
                         (), ())

  private:
    static constexpr ItemType kTypes[] = {ItemType::Dress, ItemType::Headphone, ItemType::Watch};

    WardrobeItems Items(ItemType type) const;
    int& Selected(ItemType type);
    static std::string_view IdKey(ItemType type);
    static std::string_view Name(ItemType type);
    bool IsUnlocked(ItemType type, int index) const;
    // The item has an unlock key; logged as an error when it has none.
    bool HasUnlockKey(ItemType type, int id) const;

    void ShowCategory(ItemType type);
    void ApplyTexture(ItemType type, int id);
    void PutOn(ItemType type, int id);
    void Unlock(ItemType type, int id);
    void RefreshPanel();
    void MarkFree(ItemType type);
    void ShowWornAccessories();
    void LeaveFor(std::string_view scene);
    void ClickSound();
    void GlideCamera();

    bool largeBanner_ = false;  // this wardrobe opened the large banner and has not closed it
};

}  // namespace game
