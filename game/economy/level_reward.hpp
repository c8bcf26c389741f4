#pragma once
// LevelReward: a reward pickup in a level. When the player walks into its trigger volume, the
// shared offer popup (RewardManager) describes the reward and the shared countdown (TimerManager)
// runs for 2 s; at its end the video is asked for by itself, unless the player cancels or walks
// away. The watch button asks at once. When the video's reward comes, the pickup grants its
// reward by `rewardType`, shows its after-text (most types), switches its items and disappears.
//
// Types: ItemsReward (switches `OnItems` on, then as Permanentitem), DressChange (`shirt`, `Fark`
// and `o_shirt` take their materials), Permanentitem and PetCat (with `Permanentitem`, stores
// `ItemKey` = 1 and shows `Item`), RuningSpeed (the level player's sprint speed 6 and its `race`
// flag), _2XReward (500 coins), MistryBox (opens the level's mystery gift, GameManager.MystryBox),
// Briefcase (200 coins), Glasses and HeadPhone (GameManager.Glasses, .Headphone), and SpinWheel,
// CoinCage and CoinX, which grant nothing. The video placement is the type's name + "_Reward".
//
// A permanent reward is remembered under `ItemKey`: once it is 1, later plays start with `Item`
// shown and the pickup gone.
//
// Who picks it up: a collider tagged "Player", and in a level with a player character the level's
// player only (the family members a level shows stand about tagged "Player" too).
//
// Lifecycle: a component on the pickup's object, beside its trigger collider. Its handlers on the
// shared popup's buttons and the countdown's event hold a Ref to it.
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "platform/content/material.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/ui/sprite.hpp"

namespace game {

class LevelReward : public engine::Component {
  public:
    enum class RewardType {
        ItemsReward = 0,
        DressChange = 1,
        Permanentitem = 2,
        RuningSpeed = 3,
        _2XReward = 4,
        SpinWheel = 5,
        PetCat = 6,
        MistryBox = 7,
        CoinCage = 8,
        CoinX = 9,
        Briefcase = 10,
        Glasses = 11,
        HeadPhone = 12,
    };
    BOOST_DESCRIBE_NESTED_ENUM(RewardType, ItemsReward, DressChange, Permanentitem, RuningSpeed,
                               _2XReward, SpinWheel, PetCat, MistryBox, CoinCage, CoinX, Briefcase,
                               Glasses, HeadPhone)

    RewardType rewardType = RewardType::ItemsReward;
    engine::Ref<engine::SceneObject> Item;
    engine::Asset<engine::Material> ShirtMaterial;
    engine::Asset<engine::Material> FarkMaterial;
    engine::Ref<engine::ShapeRenderer> shirt;
    engine::Ref<engine::ShapeRenderer> Fark;
    bool Permanentitem = false;
    std::string ItemKey;
    std::vector<engine::Ref<engine::SceneObject>> OffItems;
    std::vector<engine::Ref<engine::SceneObject>> OnItems;
    std::string Statement;
    std::string AfterStatement;
    engine::Asset<engine::Sprite> Icon;
    engine::Asset<engine::Material> Shirt_2;
    engine::Ref<engine::ShapeRenderer> o_shirt;

    // The countdown before the video is asked for by itself.
    static constexpr float kCountdown = 2.0f;

    // Asks for the video now.
    void Reward();
    // Stops waiting for the countdown.
    void Cancel();
    // The video placement of a type: its name + "_Reward".
    static std::string Placement(RewardType type);

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDestroy() override;

    BOOST_DESCRIBE_CLASS(LevelReward, (),
                         (rewardType, Item, ShirtMaterial, FarkMaterial, shirt, Fark, Permanentitem,
                          ItemKey, OffItems, OnItems, Statement, AfterStatement, Icon, Shirt_2,
                          o_shirt, Reward, Cancel),
                         (), ())

  private:
    bool PicksUp(const engine::SceneObject& other) const;
    void Grant();
    void GrantPermanent();
    void ApplyRunSpeedReward();
    bool HasAfterPopup() const;
};

}  // namespace game
