/*
 * Spreads one seed over two state words, then scales 32-bit draws from them into floats and
 * integer ranges.
 */
#include "platform/core/random.hpp"

namespace engine {

static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Random::Seed(uint64_t seed) {
    s_[0] = SplitMix(seed);
    s_[1] = SplitMix(seed);
}

uint32_t Random::NextU32() {
    // xorshift128+
    uint64_t a = s_[0];
    const uint64_t b = s_[1];
    s_[0] = b;
    a ^= a << 23;
    s_[1] = a ^ b ^ (a >> 17) ^ (b >> 26);
    return static_cast<uint32_t>((s_[1] + b) >> 32);
}

float Random::Value() {
    // The top 24 bits fit a float exactly; the largest result is 16777215/16777216, just below 1.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max) {
    // Dividing by 16777215 instead lets v reach 1, so max itself can be drawn.
    const float v = static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
    return min + (max - min) * v;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first because the span may not fit an int: -2000000000 to 2000000000 gives
    // 4000000000.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextU32() % span));
}

}  // namespace engine
