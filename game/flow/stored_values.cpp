/*
 * Adds to saved counts with the sum pinned to the int range, and logs a damaged value once per key
 * by remembering reported keys in a World service. Nothing here writes to the preference store, so
 * callers must store the returned sum themselves.
 */
#include "game/flow/stored_values.hpp"

#include <limits>
#include <set>
#include <string>

#include "platform/core/service.hpp"
#include "platform/core/world.hpp"

namespace game {

namespace {

// The keys whose damaged values this World has reported.
class DamagedValues : public engine::Service {
  public:
    explicit DamagedValues(engine::World&) {}
    bool FirstTime(std::string_view key) { return reported_.emplace(key).second; }

  private:
    std::set<std::string, std::less<>> reported_;
};

}  // namespace

int SaturatingAdd(int value, int delta) {
    int sum = 0;
    if (!__builtin_add_overflow(value, delta, &sum)) return sum;
    // A sum can only overflow towards the sign of delta, so that sign picks the end: 2147483647 +
    // 1 stays 2147483647.
    return delta > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

int AddToStoredCount(engine::World& world, std::string_view key, int value, int delta) {
    int sum = 0;
    if (!__builtin_add_overflow(value, delta, &sum)) return sum;
    sum = SaturatingAdd(value, delta);
    ReportDamagedValue(world, key, value,
                       "adding " + std::to_string(delta) +
                           " would leave the range of a count, so it stays at " +
                           std::to_string(sum));
    return sum;
}

bool ReportDamagedValue(engine::World& world, std::string_view key, int value,
                        std::string_view consequence) {
    // Only the key is remembered, so a different bad value under it later is not logged.
    if (!world.Get<DamagedValues>().FirstTime(key)) return false;
    world.GetLog().Error("[Saved data] \"{}\" holds {}: {}.", key, value, consequence);
    return true;
}

}  // namespace game
