/*
 * Draws uniform numbers from a seeded generator, either the object's own or the current world's.
 */
#include "platform/core/random.h"

#include "platform/core/world.h"

namespace platform {

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence max - 1: Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(rng_);
}
float Random::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(rng_);
}
int Random::RangeInt(int min, int max) { return World::Current()->random().Range(min, max); }
float Random::RangeFloat(float min, float max) { return World::Current()->random().Range(min, max); }

}  // namespace platform
