#include "maker/extensions/vec2_int_extensions.h"

#include <limits>

#include "platform/core/random.h"

int Vec2IntExtensions::RandomFloatMinMax(glm::ivec2 range, bool maxInclusive) {
    // y + 1 would overflow at the largest int; that range is already inclusive.
    const bool canGrow = range.y < std::numeric_limits<int>::max();
    const int end = maxInclusive && canGrow ? range.y + 1 : range.y;
    return platform::Random::RangeInt(range.x, end);
}
