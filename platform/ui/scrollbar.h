#pragma once
// A vertical scrollbar: value 1 = top, 0 = bottom; size is the visible
// fraction. It places its handle (a child RectTransform) by anchors, and
// dragging on it moves the value.
#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Scrollbar : public Component {
  public:
    float value = 1.f;
    float size = 0.2f;
    bool interactable = true;
    Ref<RectTransform> handleRect;

    void SetValue(float v) { value = math::Clamp01(v); }
    /// Moves the handle to match value and size.
    void UpdateHandle();
    void LateUpdate() override { UpdateHandle(); }
};

}  // namespace platform
