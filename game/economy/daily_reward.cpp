/*
 * Works out which day of the reward cycle is due, pays it and moves the cycle on. OnStart launches
 * Check, which reads the stored day stamp and index and, if the stamped day is reached, opens the
 * panel and hooks up one button. That button calls CollectReward, which pays and stores the next
 * stamp and index. The flag paid_ links the two: Check clears it and CollectReward sets it.
 */
#include "game/economy/daily_reward.hpp"

#include <algorithm>

#include "game/economy/score_manager.hpp"
#include "game/flow/player_data.hpp"
#include "game/ui_motion/scale_animation.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(DailyReward);

namespace {

template <class T>
void SetShown(const engine::Ref<T>& ref, bool shown) {
    if (T* c = ref.Get()) c->Object().SetActive(shown);
}

}  // namespace

std::string DailyReward::DayMessage(int dayIndex) {
    if (dayIndex < 0 || dayIndex >= static_cast<int>(kDayCoins.size())) return {};
    return "You have got " + std::to_string(kDayCoins[dayIndex]) + " coins.";
}

void DailyReward::OnStart() {
    StartRoutine(Check());
}

engine::Routine DailyReward::Check() {
    co_await engine::Wait(_WaitBeforeActivating);
    engine::PrefStore& prefs = GetWorld().Prefs();
    const int days = static_cast<int>(dayRewardButton.size());
    // Wraps a finished cycle: with seven buttons, a stored 7 becomes 0. It happens before the day
    // test, so it takes effect even on a visit with nothing to collect.
    if (prefs.GetInt(keys::CollectedDay, 0) >= days) prefs.SetInt(keys::CollectedDay, 0);
    today_ = DayStamp::TodayDate(GetWorld());
    _NextDay = DayStamp::ReadOrStamp(prefs, keys::NextDay, today_);
    _Today = today_.dayOfYear;
    if (!DayStamp::Reached(prefs, keys::NextDay, today_)) co_return;

    SetShown(RewardsPanel, true);
    SetShown(RewardsBackPanel, true);
    for (auto& button : dayRewardButton)
        if (engine::Button* b = button.Get()) b->SetInteractable(false);
    const int index = std::max(prefs.GetInt(keys::CollectedDay, 0), 0);
    paid_ = false;
    // Drawn before the button is looked up, so the marks are right even when today's button is
    // missing.
    ShowMarks(index, false);
    engine::Button* today = index < days ? dayRewardButton[index].Get() : nullptr;
    if (!today) {
        GetWorld().GetLog().Warning("[DailyReward] {}: no button for day {} of the cycle.",
                                    Object().Path(), index + 1);
        co_return;
    }
    const engine::Ref<DailyReward> self(this);
    today->onClick.AddListener([self, index] {
        if (DailyReward* me = self.Get()) me->CollectReward(index);
    });
    today->SetInteractable(true);
    if (auto* pulse = today->Object().GetComponent<ScaleAnimation>()) pulse->SetEnabled(true);
}

// With today at 2 and unclaimed, entries 0 and 1 get the tick and entry 2 the light; after
// collecting, entry 2 has both.
void DailyReward::ShowMarks(int today, bool todayClaimed) {
    for (size_t i = 0; i < dayClaimedMarks.size(); ++i) {
        const int day = static_cast<int>(i);
        if (engine::SceneObject* mark = dayClaimedMarks[i].Get())
            mark->SetActive(day < today || (todayClaimed && day == today));
    }
    for (size_t i = 0; i < dayTodayMarks.size(); ++i)
        if (engine::SceneObject* mark = dayTodayMarks[i].Get())
            mark->SetActive(static_cast<int>(i) == today);
}

void DailyReward::CollectReward(int dayToGet) {
    if (paid_) return;
    paid_ = true;
    if (dayToGet >= 0 && dayToGet < static_cast<int>(kDayCoins.size())) {
        if (ScoreManager::instance) ScoreManager::instance->AddPoints(kDayCoins[dayToGet]);
        if (engine::Text* t = RewardsText.Get()) t->SetText(DayMessage(dayToGet));
    }
    ShowMarks(dayToGet, true);
    SetShown(RewardsPanel, false);
    SetShown(RewardCollectedPanel, true);
    engine::PrefStore& prefs = GetWorld().Prefs();
    DayStamp::Write(prefs, keys::NextDay, _Today + 1, today_);
    // The index moves on even when the day had no amount. Paying index 6 stores 7, which the next
    // check turns back into 0 when there are seven buttons.
    prefs.SetInt(keys::CollectedDay, std::max(prefs.GetInt(keys::CollectedDay, 0), 0) + 1);
}

void DailyReward::okayButton() {
    SetShown(RewardsPanel, false);
    SetShown(RewardsBackPanel, false);
    SetShown(RewardCollectedPanel, false);
}

void DailyReward::hideTarget(engine::SceneObject* targ) {
    if (targ) targ->SetActive(false);
}

}  // namespace game
