#pragma once
// DayStamp: the day stamps of the saved layout ("NextDayspin", "NextDay"), which hold a bare
// day-of-year number (1 to 366) of the device's local clock, with no year. A stamp is the first
// day on which something may happen again, written as today (first use) or today + 1 (after the
// day's free spin or reward), or 0 (at once).
//
// A bare number cannot tell a stamp of last December from one of this year, nor a clock set back
// from a year gone by. So beside each stamp its writer keeps the year it was written in, under the
// stamp's key + "Year" ("NextDayYear", "NextDayspinYear"); the stamp itself stays the bare number.
// With its year a stamp names one date (day 367 of 2024 is 1 January 2025), and it is reached when
// today's date is not before it: a stamp written on 31 December is reached on 1 January, and a
// clock set back, within the year or across its turn, reaches it only when it comes round again.
//
// A stamp without its year (a save from before the years were kept) falls back to the bare rule:
// reached when today is not below it, or when it lies further ahead than any writer puts one
// (more than one day), which only a stamp of an earlier year can.
//
// Static only, no instances; the clock is the World's DeviceClock.
#include <string>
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

    // The longest a stamp may lie ahead of the day it is written on, in days.
    static constexpr int kLongestWait = 1;

    // A local date: the year and the day of the year (1 to 366).
    struct Date {
        int year = 1970;
        int dayOfYear = 1;
    };

    // Day of the year, 1 to 366, of a time on the device's local clock.
    static int DayOfYear(engine::DeviceClock::TimePoint when);
    static Date LocalDate(engine::DeviceClock::TimePoint when);
    // Today's day of the year, and today's date, on the World's device clock.
    static int Today(engine::World& world);
    static Date TodayDate(engine::World& world);
    // Days since 1 January 1970 of day `dayOfYear` of `year`; days past the year's end (367) and
    // before its start (0) count on into the next year or back into the last.
    static long DayNumber(int year, int dayOfYear);

    // The bare rule, for a stamp without its year: whether the day of `stamp` has come on `today`.
    static bool Reached(int stamp, int today);
    // Whether the stamp under `key` has come on `today` (with its year when one is stored).
    static bool Reached(const engine::PrefStore& prefs, std::string_view key, Date today);
    // Writes `stamp` under `key` and the year of `today` beside it.
    static void Write(engine::PrefStore& prefs, std::string_view key, int stamp, Date today);
    // The stamp under `key`, writing today's there first (with its year) when the key is absent.
    static int ReadOrStamp(engine::PrefStore& prefs, std::string_view key, Date today);

    // The key that keeps the year of the stamp under `key`.
    static std::string YearKey(std::string_view key);
};

}  // namespace game
