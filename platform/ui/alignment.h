#pragma once
// Nine-way alignment of text in its rect and of children in a layout group.
#include "platform/core/enum_names.h"
#include "platform/core/math.h"

namespace platform {

enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
GLOOPA_ENUM(Alignment, "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom",
            "BottomRight")

/// Where in a box the alignment puts things: x 0 = left .. 1 = right,
/// y 0 = bottom .. 1 = top.
inline Vec2 AlignmentFactor(Alignment a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace platform
