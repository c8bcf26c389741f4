#pragma once
// Random: the seeded random source of one World (--seed on the command line; tests seed it).
// The same seed gives the same sequence on every machine: no standard distributions are used.
#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // A float in [0, 1).
    float Value();
    // A float in [min, max].
    float Range(float min, float max);
    // An int in [min, max) (min when the range is empty).
    int Range(int min, int max);

  private:
    uint64_t s_[2];
};

}  // namespace engine
