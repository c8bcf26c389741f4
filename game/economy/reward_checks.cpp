// The checks of the rewards' authored values (platform/content/content_checks.hpp).
//
// Errors: a reward pickup the player can never take (no trigger collider, a switched-off or
// sizeless one, a scene without the RewardManager that asks for its video; under the full
// check, one she cannot walk into from her level's start), a pickup whose reward is an object
// the game manager does not have (its MystryBox, Glasses or Headphone), a permanent reward
// without the ItemKey that remembers it, a CheckRewardStatus whose CheckPoint holds no permanent
// pickup with a key (it could never swap it), a mystery box that can be tapped and deals nothing
// (fewer pictures or rewards than boxes), a reward type the gift does not know, a calendar of no
// day or more days than the seven amounts, a wheel whose prizes are not its eight segments, a
// multiplier whose segments and values differ, a video counter whose target is 0 or less (every
// video would grant it). Warnings: a pickup scene without the TimerManager (the video is asked
// for only by the watch button), a calendar whose marks do not match its days, a gift with more
// pictures than boxes.
#include <fmt/format.h>
#include <boost/describe/enum_to_string.hpp>

#include "game/economy/ads_watch.hpp"
#include "game/economy/check_reward_status.hpp"
#include "game/economy/coin_x_animator.hpp"
#include "game/economy/daily_reward.hpp"
#include "game/economy/level_reward.hpp"
#include "game/economy/mistry_gift.hpp"
#include "game/economy/reward_manager.hpp"
#include "game/economy/spining_manager.hpp"
#include "game/economy/timer_manager.hpp"
#include "game/economy/unlock_on_video.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_checks.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"

namespace game {

namespace {

using engine::content::Check;
using Type = LevelReward::RewardType;

// The day amounts of the calendar and the segments of the wheel, as their components pay them.
constexpr size_t kCalendarDays = 7;
constexpr size_t kWheelSegments = 8;

const engine::Collider* TriggerOf(const engine::SceneObject& o) {
    for (const engine::Collider* c : o.GetComponents<engine::Collider>())
        if (c->isTrigger && !dynamic_cast<const engine::CharacterController*>(c)) return c;
    return nullptr;
}

// The game manager's object that a reward shows, by the field that names it; "" when the reward
// needs none.
using ManagerField = engine::Ref<engine::SceneObject> GameManager::*;
struct ShownByManager {
    const char* field = "";
    ManagerField member = nullptr;
};
ShownByManager ManagerObjectOf(Type type) {
    switch (type) {
        case Type::MistryBox:
            return {"MystryBox", &GameManager::MystryBox};
        case Type::Glasses:
            return {"Glasses", &GameManager::Glasses};
        case Type::HeadPhone:
            return {"Headphone", &GameManager::Headphone};
        default:
            return {};
    }
}
ShownByManager ManagerObjectOf(const std::string& giftType) {
    if (giftType == "HeadPhone") return {"Headphone", &GameManager::Headphone};
    if (giftType == "Glasses") return {"Glasses", &GameManager::Glasses};
    return {};
}

// Reports at `field` when a game manager of the scene (there is one in a gameplay scene) leaves
// the object that `what` shows unset.
void CheckManagerObject(Check& check, const ShownByManager& shown, std::string_view field,
                        const std::string& what) {
    if (!shown.member) return;
    const std::vector<GameManager*> managers = check.Scene().All<GameManager>();
    if (managers.empty()) {
        check.Error(field, fmt::format("{} shows the game manager's {}, and the scene has no "
                                       "GameManager",
                                       what, shown.field));
        return;
    }
    for (const GameManager* gm : managers)
        if (!(gm->*shown.member))
            check.Error(field,
                        fmt::format("{} shows the game manager's {}, and {} leaves it unset: "
                                    "the player would watch the video for nothing",
                                    what, shown.field, check.Scene().PathOf(gm->Object())));
}

void CheckTargetOfVideos(Check& check, std::string_view field, int target) {
    if (target <= 0)
        check.Error(field, fmt::format("a target of {} videos: it needs 1 or more, or every "
                                       "video grants it",
                                       target));
}

bool KnownGiftType(const std::string& type) {
    for (const char* known : {"500", "1000", "HeadPhone", "Glasses", "Suit", "0"})
        if (type == known) return true;
    return false;
}

}  // namespace

ENGINE_REGISTER_CHECK(LevelReward, [](const LevelReward& pickup, Check& check) {
    if (pickup.Permanentitem && pickup.ItemKey.empty())
        check.Error("ItemKey",
                    "a permanent reward needs its ItemKey: without it the reward is not "
                    "remembered, and the next play offers it again");
    const char* type = boost::describe::enum_to_string(pickup.rewardType, "?");
    CheckManagerObject(check, ManagerObjectOf(pickup.rewardType), "rewardType",
                       fmt::format("a {} pickup", type));
    if (check.Scene().All<RewardManager>().empty())
        check.Error("",
                    "the scene has no RewardManager: the pickup's offer never shows and its "
                    "video is never asked for");
    else if (check.Scene().All<TimerManager>().empty())
        check.Warning("",
                      "the scene has no TimerManager: the pickup's countdown never runs, "
                      "and its video is asked for only by the watch button");

    const engine::Collider* trigger = TriggerOf(pickup.Object());
    if (!trigger) {
        check.Error("",
                    "a reward pickup needs a trigger collider (isTrigger) on its object: the "
                    "player can never walk into it");
        return;
    }
    const engine::OrientedBox box = trigger->WorldBox();
    const glm::vec3 size = box.halfExtents * 2.0f;
    if (!trigger->Enabled() || size.x <= 0.01f || size.y <= 0.01f || size.z <= 0.01f) {
        check.ErrorAt(*trigger, "",
                      fmt::format("the trigger of this pickup is {}: the player can never walk "
                                  "into it",
                                  trigger->Enabled() ? fmt::format("without size ({:g} x {:g} x "
                                                                   "{:g} m)",
                                                                   size.x, size.y, size.z)
                                                     : std::string("switched off")));
        return;
    }
    checks::CheckReachable(check, &pickup, pickup.Object(), &box, "this pickup");
});

ENGINE_REGISTER_CHECK(CheckRewardStatus, [](const CheckRewardStatus& status, Check& check) {
    const engine::SceneObject* point = status.CheckPoint.Get();
    const LevelReward* pickup = point ? point->GetComponent<LevelReward>() : nullptr;
    if (!pickup || !pickup->Permanentitem || pickup->ItemKey.empty())
        check.Error("CheckPoint",
                    fmt::format("{} holds no permanent LevelReward with an ItemKey: the earned "
                                "reward is never remembered, so it is never swapped in",
                                point ? check.Scene().PathOf(*point) : std::string("it")));
});

ENGINE_REGISTER_CHECK(MistryGift, [](const MistryGift& gift, Check& check) {
    const size_t boxes = gift.mysteryButtons.size();
    if (gift.rewardImages.size() < boxes || gift.rewards.size() < boxes)
        check.Error("mysteryButtons",
                    fmt::format("{} boxes, {} pictures and {} rewards: a box without its picture "
                                "or its reward can be tapped and deals nothing",
                                boxes, gift.rewardImages.size(), gift.rewards.size()));
    else if (gift.rewardImages.size() > boxes)
        check.Warning("rewardImages",
                      fmt::format("{} pictures for {} boxes: the pictures past the boxes are "
                                  "never shown",
                                  gift.rewardImages.size(), boxes));
    for (size_t i = 0; i < gift.rewards.size(); ++i) {
        const std::string field = fmt::format("rewards[{}].rewardType", i);
        const std::string& type = gift.rewards[i].rewardType;
        if (!KnownGiftType(type))
            check.Error(field, fmt::format("the reward type \"{}\" grants nothing and shows "
                                           "nothing (the gift knows \"500\", \"1000\", "
                                           "\"HeadPhone\", \"Glasses\", \"Suit\" and \"0\")",
                                           type));
        else
            CheckManagerObject(check, ManagerObjectOf(type), field,
                               fmt::format("the gift's \"{}\"", type));
    }
});

ENGINE_REGISTER_CHECK(CoinX_Animator, [](const CoinX_Animator& multiplier, Check& check) {
    if (multiplier.rewardSegments.size() != multiplier.rewardValues.size())
        check.Error("rewardValues",
                    fmt::format("{} segments and {} values: the arrow can stop where no "
                                "multiple is given",
                                multiplier.rewardSegments.size(), multiplier.rewardValues.size()));
});

ENGINE_REGISTER_CHECK(DailyReward, [](const DailyReward& calendar, Check& check) {
    const size_t days = calendar.dayRewardButton.size();
    if (days == 0)
        check.Error("dayRewardButton", "a calendar without a day button: nothing can be collected");
    else if (days > kCalendarDays)
        check.Error("dayRewardButton",
                    fmt::format("{} day buttons, and the days pay {} amounts: the days past the "
                                "{}th pay nothing",
                                days, kCalendarDays, kCalendarDays));
    for (const auto& [field, marks] : {std::pair{"dayClaimedMarks", &calendar.dayClaimedMarks},
                                       std::pair{"dayTodayMarks", &calendar.dayTodayMarks}})
        if (!marks->empty() && marks->size() != days)
            check.Warning(field, fmt::format("{} marks for {} days: the days without one show no "
                                             "mark",
                                             marks->size(), days));
});

ENGINE_REGISTER_CHECK(SpiningManager, [](const SpiningManager& wheel, Check& check) {
    if (wheel.PrizeName.size() != kWheelSegments)
        check.Error("PrizeName",
                    fmt::format("{} prizes for the wheel's {} segments: each segment needs its "
                                "prize",
                                wheel.PrizeName.size(), kWheelSegments));
});

ENGINE_REGISTER_CHECK(AdsWatch, [](const AdsWatch& store, Check& check) {
    CheckTargetOfVideos(check, "TotalVideo500Coins", store.TotalVideo500Coins);
    CheckTargetOfVideos(check, "TotalVideoLevels", store.TotalVideoLevels);
    CheckTargetOfVideos(check, "TotalVideoAllModes", store.TotalVideoAllModes);
    CheckTargetOfVideos(check, "TotalVideoAllPlayers", store.TotalVideoAllPlayers);
});

ENGINE_REGISTER_CHECK(UnlockOnVideo, [](const UnlockOnVideo& store, Check& check) {
    CheckTargetOfVideos(check, "TotalVideoHuntingMode", store.TotalVideoHuntingMode);
});

}  // namespace game
