/*
 * Turns clock times into local day numbers and judges stored stamps against them.
 */
#include "game/flow/day_stamp.hpp"

#include <ctime>

#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

int DayStamp::DayOfYear(engine::DeviceClock::TimePoint when) {
    const std::time_t t = engine::DeviceClock::Clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_yday counts from 0, so 1 January gives 1.
    return local.tm_yday + 1;
}

int DayStamp::Today(engine::World& world) {
    return DayOfYear(world.Get<engine::DeviceClock>().Now());
}

bool DayStamp::Reached(int stamp, int today) {
    // Stamp 51 on day 50 is one day ahead and must wait; stamp 366 on day 1 is 365 ahead and
    // counts as reached.
    if (today >= stamp) return true;
    // Further ahead than any writer puts it: a stamp of an earlier year.
    return stamp - today > kLongestWait;
}

int DayStamp::ReadOrStamp(engine::PrefStore& prefs, std::string_view key, int today) {
    if (!prefs.HasKey(key)) prefs.SetInt(key, today);
    return prefs.GetInt(key, today);
}

}  // namespace game
