#pragma once
// Counts kept in the preference store (the coin balance, the progress of a mode, the video
// counters) grow without wrapping round: a sum that would pass the largest 32-bit value stops at
// it, and a sum below the smallest stops there. A stored value that play cannot have written (a
// count that the next step would carry past the largest value, a negative progress) is damaged;
// it is reported in the log once per key and World, so a value read every frame does not fill
// the log, and the key itself is left as it is.
//
// Lifecycle: free functions; the keys already reported are kept by a small service of the World.
#include <string_view>

namespace engine {
class World;
}

namespace game {

// value + delta, held inside the range of an int.
int SaturatingAdd(int value, int delta);

// value + delta for the count stored under `key`; a sum that leaves the range of an int stops at
// its end and reports the stored value as damaged (once per key).
int AddToStoredCount(engine::World& world, std::string_view key, int value, int delta);

// Writes "[Saved data] <key> holds <value>: <consequence>" as an error, the first time only for
// this key in this World. True when the line was written now.
bool ReportDamagedValue(engine::World& world, std::string_view key, int value,
                        std::string_view consequence);

}  // namespace game
