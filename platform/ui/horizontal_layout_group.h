#pragma once
// Lays out its active children in a row: each child keeps its sizeDelta, the
// row sits inside the padding and is placed by childAlignment.
#include "platform/core/component.h"
#include "platform/ui/alignment.h"

namespace platform {

class HorizontalLayoutGroup final : public Component {
  public:
    float spacing = 0.f;
    /// left, right, top, bottom
    Vec4 padding{0, 0, 0, 0};
    Alignment childAlignment = Alignment::Center;
};

}  // namespace platform
