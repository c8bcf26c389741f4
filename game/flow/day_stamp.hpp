#pragma once
// DayStamp: the day stamps of the saved layout ("NextDayspin", "NextDay"), which hold a bare
// day-of-year number (1 to 366) of the device's local clock, with no year. A stamp is the first
// day on which something may happen again, written as today (first use) or today + 1 (after the
// day's free spin or reward), or 0 (at once).
//
// The stored number has no year, so a stamp written at the end of December (366 or 367, the day
// after the last day) would read as a day far ahead in the new year, or one never reached. No
// writer puts a stamp more than one day ahead of the day it writes it, so a stamp that lies more
// than that ahead of today was written in an earlier year and has been reached. Within the same
// year the plain rule holds: reached when today is not below it.
//
// Static only, no instances; the clock is the World's DeviceClock.
#include <string_view>

#include "platform/sdk/device_clock.hpp"

namespace engine {
class World;
class PrefStore;
}  // namespace engine

namespace game {

class DayStamp {
  public:
    DayStamp() = delete;

    // The longest a stamp may lie ahead of the day it is read on, in days.
    static constexpr int kLongestWait = 1;

    // Day of the year, 1 to 366, of a time on the device's local clock.
    static int DayOfYear(engine::DeviceClock::TimePoint when);
    // Today's day of the year on the World's device clock.
    static int Today(engine::World& world);
    // Whether the day of `stamp` has come on day `today`.
    static bool Reached(int stamp, int today);
    // The stamp under `key`, writing `today` there first when the key is absent.
    static int ReadOrStamp(engine::PrefStore& prefs, std::string_view key, int today);
};

}  // namespace game
