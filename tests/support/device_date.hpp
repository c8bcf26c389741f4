#pragma once
// Fixed local dates for the device clock, so a test that shows the daily reward or the prize
// wheel never sees the day change under it (a run that crosses midnight would open the calendar
// again).
#include <ctime>

#include "platform/core/world.hpp"
#include "platform/sdk/device_clock.hpp"

namespace testing_support {

// Noon of a local date.
inline engine::DeviceClock::TimePoint LocalNoon(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return engine::DeviceClock::Clock::from_time_t(std::mktime(&t));
}

// Puts the device clock at noon of an ordinary day, far from midnight and the turn of the year.
inline void AtAnOrdinaryNoon(engine::World& world) {
    world.Get<engine::DeviceClock>().Set(LocalNoon(2026, 6, 15));
}

}  // namespace testing_support
