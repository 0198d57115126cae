#pragma once
// Sums of stored counters (coin balance, level numbers) that stop at the int
// limits instead of wrapping: a balance of INT_MAX stays INT_MAX.
#include <climits>

namespace platform {

constexpr int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

}  // namespace platform
