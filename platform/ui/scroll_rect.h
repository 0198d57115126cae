#pragma once
// A scroll view: `content` (a child RectTransform, usually taller than the
// view) is dragged by touch inside the view's rect and clipped to it. The
// vertical position is verticalNormalizedPosition: 1 = top of the content
// at the top of the view, 0 = bottom. A linked scrollbar follows and drives it.
#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"

namespace platform {

class ScrollRect : public Component {
  public:
    Ref<RectTransform> content;
    /// Clipping and touch area; the ScrollRect's own rect when unset.
    Ref<RectTransform> viewport;
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    /// Per second: how much of the fling speed is kept (0..1).
    float decelerationRate = 0.135f;
    Ref<Scrollbar> verticalScrollbar;

    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    /// Moves the content by a drag of `delta` canvas units (clamped to its ends).
    void DragBy(Vec2 delta);
    /// Called when a drag ends with a speed in canvas units per second.
    void Fling(Vec2 velocity);
    bool isDragging() const { return dragging_; }
    /// Whether a drag on the view moves its content. Views that move only by
    /// their scrollbar (or from code) answer false.
    virtual bool ScrollsOnDrag() const { return true; }

    void LateUpdate() override;

  private:
    friend class UiSystem;
    float ScrollRange() const;  // content height beyond the view
    bool dragging_ = false;
    Vec2 velocity_{0};
    float lastBarValue_ = -1;
};

}  // namespace platform
