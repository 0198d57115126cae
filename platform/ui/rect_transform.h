#pragma once
// The layout box of a UI element, next to its object's Transform. Its rect is
// found inside the parent's rect (the canvas's rect for a canvas child):
//   anchor box     = parent rect spans [anchorMin, anchorMax] (0..1 of the parent)
//   size           = anchor box size + sizeDelta
//   pivot position = the point `pivot` of the anchor box + anchoredPosition
//   rect           = size placed so that its point `pivot` is at the pivot position
// All values are canvas units (reference pixels). The Transform's local scale
// scales the rect (and its children) about the pivot, and its local position
// (x, y) shifts the rect on top of the layout, so tweens and animator
// controllers can pop and nudge UI elements. To know where an element is in
// the canvas, ask ui::CanvasRectOf / ui::CanvasPointOf (ui_layout.h).
#include "platform/core/component.h"

namespace platform {

class RectTransform final : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    /// Stretches over the whole parent rect (anchors 0..1, no size delta).
    void StretchToParent();
};

}  // namespace platform
