#pragma once
// Seedable random numbers: integer draws in [min, max), float draws in [min, max].
#include <cstdint>
#include <random>

namespace platform {

class Random {
  public:
    explicit Random(uint64_t seed = 12345) : rng_(seed) {}
    void Seed(uint64_t seed) { rng_.seed(seed); }
    /// Integer in [min, max); returns min when max <= min.
    int Range(int min, int max);
    /// Float in [min, max].
    float Range(float min, float max);
    float value() { return Range(0.f, 1.f); }

    /// Draws from the current world's generator.
    static int RangeInt(int min, int max);
    static float RangeFloat(float min, float max);

  private:
    std::mt19937_64 rng_;
};

}  // namespace platform
