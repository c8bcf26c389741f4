/*
 * Turns the device clock into local dates and compares them with stored day stamps. Reads go
 * through Reached, which joins a stamp with the year kept beside it into one running day count,
 * and falls back to the bare day comparison when that year is absent or unusable. Write sets both
 * values together, so a stamp and its year stay a pair.
 */
#include "game/flow/day_stamp.hpp"

#include <chrono>
#include <ctime>

#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

namespace {
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 9999;
}  // namespace

DayStamp::Date DayStamp::LocalDate(engine::DeviceClock::TimePoint when) {
    const std::time_t t = engine::DeviceClock::Clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    return Date{local.tm_year + 1900, local.tm_yday + 1};
}

int DayStamp::DayOfYear(engine::DeviceClock::TimePoint when) {
    return LocalDate(when).dayOfYear;
}

int DayStamp::Today(engine::World& world) {
    return TodayDate(world).dayOfYear;
}

DayStamp::Date DayStamp::TodayDate(engine::World& world) {
    return LocalDate(world.Get<engine::DeviceClock>().Now());
}

long DayStamp::DayNumber(int year, int dayOfYear) {
    using namespace std::chrono;
    const sys_days newYear = std::chrono::year{year} / January / 1;
    // Day 1 is New Year itself, hence the minus 1: day 367 of 2024 gives New Year plus 366 days,
    // which is 1 January 2025.
    return static_cast<long>(newYear.time_since_epoch().count()) + dayOfYear - 1;
}

bool DayStamp::Reached(int stamp, int today) {
    if (today >= stamp) return true;
    // Further ahead than any writer puts it: a stamp of an earlier year.
    return stamp - today > kLongestWait;
}

bool DayStamp::Reached(const engine::PrefStore& prefs, std::string_view key, Date today) {
    const int stamp = prefs.GetInt(key, today.dayOfYear);
    const std::string yearKey = YearKey(key);
    if (!prefs.HasKey(yearKey)) return Reached(stamp, today.dayOfYear);
    const int year = prefs.GetInt(yearKey, today.year);
    // A year no clock gives (a damaged store) says nothing: the bare rule decides.
    if (year < kFirstYear || year > kLastYear) return Reached(stamp, today.dayOfYear);
    return DayNumber(today.year, today.dayOfYear) >= DayNumber(year, stamp);
}

void DayStamp::Write(engine::PrefStore& prefs, std::string_view key, int stamp, Date today) {
    prefs.SetInt(key, stamp);
    prefs.SetInt(YearKey(key), today.year);
}

int DayStamp::ReadOrStamp(engine::PrefStore& prefs, std::string_view key, Date today) {
    if (!prefs.HasKey(key)) Write(prefs, key, today.dayOfYear, today);
    return prefs.GetInt(key, today.dayOfYear);
}

std::string DayStamp::YearKey(std::string_view key) {
    return std::string(key) + "Year";
}

}  // namespace game
