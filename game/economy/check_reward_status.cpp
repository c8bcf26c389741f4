/*
 * Reads one stored pickup key as the level starts and decides from it which of two scene objects
 * is active.
 */
#include "game/economy/check_reward_status.hpp"

#include "game/economy/level_reward.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CheckRewardStatus);

void CheckRewardStatus::OnStart() {
    engine::SceneObject* point = CheckPoint.Get();
    const LevelReward* pickup = point ? point->GetComponent<LevelReward>() : nullptr;
    const bool earned =
        pickup && !pickup->ItemKey.empty() && GetWorld().Prefs().GetInt(pickup->ItemKey, 0) != 0;
    if (earned) {
        if (engine::SceneObject* reward = Reward.Get()) reward->SetActive(true);
        // No null test is needed here: earned can be true only when pickup was found on a non-null
        // point.
        point->SetActive(false);
    } else if (point) {
        point->SetActive(true);
    }
}

}  // namespace game
