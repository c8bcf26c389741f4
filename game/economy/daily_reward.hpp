#pragma once
// DailyReward: one coin reward per calendar day, in a cycle of seven growing amounts. Shortly
// after its scene starts, when the day has come, it opens the reward panel: one button per day of
// the cycle, of which only today's can be pressed (it pulses, through the ScaleAnimation on it).
// Pressing it pays the day's coins through the coin wallet, shows how many on the collected panel
// and arms the reward for the next day.
//
// The cycle lives in two keys: "NextDay" (a day stamp, read and written through DayStamp, so a
// reward collected on 31 December is due again on 1 January, and a clock set back waits until the
// stamped day comes round again) and "CollectedDay" (the index of the next day to pay, 0 to 6).
// Missing days do not break the cycle: the next visit pays the next index.
//
// The calendar: beside the buttons, the optional `dayClaimedMarks` (a tick on each day already
// paid in this cycle) and `dayTodayMarks` (the light behind today's box) are shown by the check,
// entry by entry with the buttons; a day without an entry simply has no mark.
//
// A stored index below 0 (a damaged store) reads as 0. An index without a day amount (a calendar
// with more than seven buttons) pays nothing and leaves the message as it was. The day is paid at
// most once per check, however often its button is pressed.
//
// Lifecycle: a component of the menu scene; the check is a routine of its object.
#include <array>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "game/flow/day_stamp.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace game {

class DailyReward : public engine::Component {
  public:
    float _WaitBeforeActivating = 0.2f;
    engine::Ref<engine::Image> RewardsBackPanel;
    engine::Ref<engine::Text> RewardsText;
    engine::Ref<engine::Image> RewardsPanel;
    std::vector<engine::Ref<engine::Button>> dayRewardButton;
    engine::Ref<engine::Image> RewardCollectedPanel;
    std::vector<engine::Ref<engine::SceneObject>> dayClaimedMarks;
    std::vector<engine::Ref<engine::SceneObject>> dayTodayMarks;
    int _Today = 0;
    int _NextDay = 0;

    // The coins of each day of the cycle.
    static constexpr std::array<int, 7> kDayCoins{200, 500, 800, 1000, 1200, 1500, 2000};
    // "You have got 200 coins." and so on; empty for an index without an amount.
    static std::string DayMessage(int dayIndex);

    void CollectReward(int dayToGet);
    void okayButton();
    void hideTarget(engine::SceneObject* targ);

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(DailyReward, (),
                         (_WaitBeforeActivating, RewardsBackPanel, RewardsText, RewardsPanel,
                          dayRewardButton, RewardCollectedPanel, dayClaimedMarks, dayTodayMarks,
                          _Today, _NextDay, CollectReward, okayButton, hideTarget),
                         (), ())

  private:
    engine::Routine Check();
    void ShowMarks(int today, bool todayClaimed);

    DayStamp::Date today_;
    bool paid_ = true;  // nothing to pay until a check opens the panel, and once then
};

}  // namespace game
