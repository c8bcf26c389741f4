/*
 * Turns a trigger volume into a reward paid for with a video. Entering it fills the shared popup
 * and starts the shared countdown; the watch button or the countdown's end calls Reward, which
 * hands Grant to RewardManager as the completion. Popup and timer are shared between pickups, so
 * each pickup attaches its handlers on entry and takes its countdown handler off again on exit,
 * cancel, request or destruction.
 */
#include "game/economy/level_reward.hpp"

#include <boost/describe/enum_to_string.hpp>

#include "game/characters/player_animation_c.hpp"
#include "game/characters/player_input_controller_c.hpp"
#include "game/economy/reward_manager.hpp"
#include "game/economy/score_manager.hpp"
#include "game/economy/timer_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(LevelReward);

namespace {

void SetShown(const engine::Ref<engine::SceneObject>& ref, bool shown) {
    if (engine::SceneObject* o = ref.Get()) o->SetActive(shown);
}

// Replaces the material in slot 0 only; an unset renderer or material leaves the look as it is.
void Dress(const engine::Ref<engine::ShapeRenderer>& renderer,
           const engine::Asset<engine::Material>& material) {
    if (engine::ShapeRenderer* r = renderer.Get(); r && material) r->SetSharedMaterial(0, material);
}

// Climbs the parent chain, so a collider on a child of the root counts as well as one on the root
// itself. A null object gives false.
bool IsOrIsBelow(const engine::SceneObject* object, const engine::SceneObject* root) {
    for (; object; object = object->Parent())
        if (object == root) return true;
    return false;
}

}  // namespace

// The described enumerator name is used as it is written, so _2XReward gives "_2XReward_Reward". A
// value without a described name gives "Unknown_Reward". Renaming an enumerator therefore changes
// its placement.
std::string LevelReward::Placement(RewardType type) {
    const char* name = boost::describe::enum_to_string(type, nullptr);
    return std::string(name ? name : "Unknown") + "_Reward";
}

// A key that was never stored reads as 0, so the pickup stays. The Permanentitem flag decides
// here, not the reward type.
void LevelReward::OnStart() {
    if (Permanentitem && !ItemKey.empty() && GetWorld().Prefs().GetInt(ItemKey, 0) == 1) {
        SetShown(Item, true);
        Object().SetActive(false);
    }
}

void LevelReward::OnDestroy() {
    if (TimerManager* timer = TimerManager::Instance.Get()) timer->OnTimerEnded.Remove(this);
}

// The tag is checked first; without a GameManager or a level player, the tag alone is enough.
bool LevelReward::PicksUp(const engine::SceneObject& other) const {
    if (!other.CompareTag("Player")) return false;
    const GameManager* gm = GameManager::Instance.Get();
    const engine::SceneObject* player = gm ? gm->LevelPlayer.Get() : nullptr;
    return !player || IsOrIsBelow(&other, player);
}

void LevelReward::OnTriggerEnter(engine::Collider& other) {
    if (!PicksUp(other.Object())) return;
    const engine::Ref<LevelReward> self(this);
    if (RewardManager* rm = RewardManager::Instance.Get()) {
        SetShown(rm->GetReward_Popup, true);
        rm->SetDetail(Statement, Icon);
        if (engine::Button* watch = rm->b_WatchVideo.Get()) {
            // The buttons may still carry another pickup's handlers, so these are cleared first;
            // otherwise one tap would ask for both rewards.
            watch->onClick.RemoveAllListeners();
            watch->onClick.AddListener([self] {
                if (LevelReward* me = self.Get()) me->Reward();
            });
        }
        if (engine::Button* cancel = rm->b_Cancle.Get()) {
            cancel->onClick.RemoveAllListeners();
            cancel->onClick.AddListener([self] {
                if (LevelReward* me = self.Get()) me->Cancel();
            });
        }
        // Paired with unSubscribe, which is called when the player leaves the trigger and at the
        // end of Grant.
        rm->Subscribe();
    }
    if (TimerManager* timer = TimerManager::Instance.Get()) {
        timer->StartTimer(kCountdown);
        // The handler is registered under this pickup's pointer, which is what lets Remove(this)
        // find it later.
        timer->OnTimerEnded.Add(this, [self] {
            if (LevelReward* me = self.Get()) me->Reward();
        });
    }
}

void LevelReward::OnTriggerExit(engine::Collider& other) {
    if (!PicksUp(other.Object())) return;
    if (RewardManager* rm = RewardManager::Instance.Get()) {
        SetShown(rm->GetReward_Popup, false);
        if (engine::Button* watch = rm->b_WatchVideo.Get()) watch->onClick.RemoveAllListeners();
    }
    if (TimerManager* timer = TimerManager::Instance.Get()) timer->OnTimerEnded.Remove(this);
    if (RewardManager* rm = RewardManager::Instance.Get()) rm->unSubscribe();
}

// Only detaches this pickup from the countdown's end; the timer is not stopped here, and the watch
// button keeps its handler.
void LevelReward::Cancel() {
    if (TimerManager* timer = TimerManager::Instance.Get()) timer->OnTimerEnded.Remove(this);
}

void LevelReward::Reward() {
    // Detached before asking, so a tap on the watch button during the countdown is not followed by
    // a second request when the time runs out.
    if (TimerManager* timer = TimerManager::Instance.Get()) timer->OnTimerEnded.Remove(this);
    RewardManager* rm = RewardManager::Instance.Get();
    if (!rm) {
        GetWorld().GetLog().Warning("[LevelReward] {}: no RewardManager to ask for the video.",
                                    Object().Path());
        return;
    }
    const engine::Ref<LevelReward> self(this);
    // Nothing is granted at this point; Grant runs only when the manager calls the completion, and
    // only if the pickup still exists then.
    rm->CallRewardedAd(
        [self] {
            if (LevelReward* me = self.Get()) me->Grant();
        },
        Placement(rewardType));
}

// The listed types skip the after-text popup. A newly added type falls into the default and shows
// it, so its AfterStatement needs a text.
bool LevelReward::HasAfterPopup() const {
    switch (rewardType) {
        case RewardType::MistryBox:
        case RewardType::SpinWheel:
        case RewardType::CoinCage:
        case RewardType::CoinX:
            return false;
        default:
            return true;
    }
}

// Does nothing unless the Permanentitem flag is set, even for the type of the same name. With an
// empty key the item is still shown, but only for this play.
void LevelReward::GrantPermanent() {
    if (!Permanentitem) return;
    if (ItemKey.empty())
        GetWorld().GetLog().Warning(
            "[LevelReward] {}: a permanent reward without an ItemKey is not remembered.",
            Object().Path());
    else
        GetWorld().Prefs().SetInt(ItemKey, 1);
    SetShown(Item, true);
}

// Speed and flag are set independently, so a player with only one of the two components gets that
// part.
void LevelReward::ApplyRunSpeedReward() {
    const GameManager* gm = GameManager::Instance.Get();
    engine::SceneObject* player = gm ? gm->LevelPlayer.Get() : nullptr;
    if (!player) return;
    if (auto* input = player->GetComponent<PlayerInputControllerC>()) input->sprintSpeed = 6.0f;
    if (auto* anim = player->GetComponent<PlayerAnimationC>()) anim->race = true;
}

// The switch does what is particular to the type; the steps after it run for every type and end by
// deactivating the pickup, so it can't be entered again.
void LevelReward::Grant() {
    GameManager* gm = GameManager::Instance.Get();
    switch (rewardType) {
        case RewardType::ItemsReward:
            for (auto& item : OnItems)
                SetShown(item, true);
            GrantPermanent();
            break;
        case RewardType::DressChange:
            Dress(shirt, ShirtMaterial);
            Dress(Fark, FarkMaterial);
            Dress(o_shirt, Shirt_2);
            break;
        case RewardType::Permanentitem:
        case RewardType::PetCat:
            GrantPermanent();
            break;
        case RewardType::RuningSpeed:
            ApplyRunSpeedReward();
            break;
        case RewardType::_2XReward:
            if (ScoreManager::instance) ScoreManager::instance->AddPoints(500);
            break;
        case RewardType::MistryBox:
            if (gm) SetShown(gm->MystryBox, true);
            break;
        case RewardType::Briefcase:
            if (ScoreManager::instance) ScoreManager::instance->AddPoints(200);
            break;
        case RewardType::Glasses:
            if (gm) SetShown(gm->Glasses, true);
            break;
        case RewardType::HeadPhone:
            if (gm) SetShown(gm->Headphone, true);
            break;
        // These types add nothing of their own, yet still go through the shared steps below: Item
        // is shown, OffItems are hidden and the pickup disappears.
        case RewardType::SpinWheel:
        case RewardType::CoinCage:
        case RewardType::CoinX:
            break;
    }
    RewardManager* rm = RewardManager::Instance.Get();
    if (rm && HasAfterPopup()) {
        SetShown(rm->PostReward_Popup, true);
        if (engine::Text* t = rm->PostRewardtext.Get()) t->SetText(AfterStatement);
    }
    SetShown(Item, true);
    // Hiding comes after the showing above, so an object listed in both OnItems and OffItems ends
    // up hidden.
    for (auto& item : OffItems)
        SetShown(item, false);
    if (rm) rm->unSubscribe();
    Object().SetActive(false);
    GetWorld().GetLog().Info("Reward Granted");
}

}  // namespace game
