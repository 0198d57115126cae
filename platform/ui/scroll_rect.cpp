/*
 * Slides a content rect inside a view and keeps a linked scrollbar in step with it. Offsets are
 * measured on the resolved canvas rects, and corrections go to the content's anchoredPosition as
 * the wanted offset minus the measured one. Drags come in through DragBy; Fling stores the speed a
 * drag ended with, and LateUpdate spends it through the same DragBy, so both obey the same limits,
 * before it settles content and scrollbar.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/ui/ui_layout.h"

namespace platform {

GLOOPA_COMPONENT(ScrollRect, "ScrollRect") {
    t.Field("content", &ScrollRect::content);
    t.Field("viewport", &ScrollRect::viewport);
    t.Field("vertical", &ScrollRect::vertical);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("inertia", &ScrollRect::inertia);
    t.Field("decelerationRate", &ScrollRect::decelerationRate);
    t.Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
    t.Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
}

namespace {
ui::Rect ViewRect(const ScrollRect& s) {
    if (RectTransform* v = s.viewport.Get()) return ui::CanvasRectOf(v);
    return ui::CanvasRectOf(s.GetComponent<RectTransform>());
}
}  // namespace

// Content no taller than the view gives 0, which callers must test before dividing by the range.
float ScrollRect::ScrollRange() const {
    RectTransform* c = content.Get();
    if (!c) return 0;
    return std::max(0.f, ui::CanvasRectOf(c).size().y - ViewRect(*this).size().y);
}

float ScrollRect::verticalNormalizedPosition() const {
    RectTransform* c = content.Get();
    const float range = ScrollRange();
    if (!c || range <= 0) return 1.f;
    // How far the content's top has moved above the view's top. Content 500 tall in a view of 200
    // has a range of 300; an offset of 75 gives 1 - 75 / 300 = 0.75.
    const float offset = ui::CanvasRectOf(c).max.y - ViewRect(*this).max.y;
    return math::Clamp01(1.f - offset / range);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    RectTransform* c = content.Get();
    const float range = ScrollRange();
    if (!c || range <= 0) return;
    const float offset = ui::CanvasRectOf(c).max.y - ViewRect(*this).max.y;
    // Adds the missing part of the offset: with range 300 and offset 75, v = 0.25 wants 225, so
    // the content moves up by 150.
    c->anchoredPosition.y += (1.f - math::Clamp01(v)) * range - offset;
}

void ScrollRect::DragBy(Vec2 delta) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    // Moved first and corrected below, because the clamp measures the rect where the drag left it.
    c->anchoredPosition += delta;
    // Keep the content covering the view: no pulling past either end.
    const ui::Rect view = ViewRect(*this), rc = ui::CanvasRectOf(c);
    if (vertical) {
        const float range = std::max(0.f, rc.size().y - view.size().y);
        const float offset = rc.max.y - view.max.y;
        // With range 300, an offset of 320 is pulled back by 20. Content shorter than the view has
        // range 0 and is pinned to the view's top.
        c->anchoredPosition.y += std::clamp(offset, 0.f, range) - offset;
    }
    if (horizontal) {
        const float range = std::max(0.f, rc.size().x - view.size().x);
        // Grows as the content moves left, opposite to x, hence the subtraction in the correction.
        const float offset = view.min.x - rc.min.x;
        c->anchoredPosition.x -= std::clamp(offset, 0.f, range) - offset;
    }
}

void ScrollRect::Fling(Vec2 velocity) { velocity_ = inertia ? velocity : Vec2(0); }

void ScrollRect::LateUpdate() {
    World* w = world();
    // Unscaled time, so a fling runs on while the game's time scale is 0.
    const float dt = w ? w->clock().unscaledDeltaTime : 0.f;
    if (!dragging_ && glm::length(velocity_) > 1.f && dt > 0) {
        RectTransform* c = content.Get();
        const Vec2 before = c ? c->anchoredPosition : Vec2(0);
        DragBy(velocity_ * dt);
        if (c && glm::length(c->anchoredPosition - before) < 1e-3f) velocity_ = Vec2(0);  // hit an end
        // The power of dt makes the slowdown independent of frame rate: a rate of 0.135 leaves
        // 0.135 of the speed after one second, in however many steps.
        velocity_ *= std::pow(math::Clamp01(decelerationRate), dt);
    } else if (!dragging_) {
        velocity_ = Vec2(0);
    }
    // The scrollbar follows the content, unless it was moved since we last set
    // it (dragged or set by code): then the content follows the bar.
    if (Scrollbar* bar = verticalScrollbar.Get()) {
        // The initial -1 marks a bar not yet synced, so the first pass takes its value from the
        // content.
        if (lastBarValue_ >= 0 && std::fabs(bar->value - lastBarValue_) > 1e-5f)
            SetVerticalNormalizedPosition(bar->value);
        bar->value = verticalNormalizedPosition();
        if (RectTransform* c = content.Get()) {
            const float ch = ui::CanvasRectOf(c).size().y;
            bar->size = ch > 0 ? math::Clamp01(ViewRect(*this).size().y / ch) : 1.f;
        }
        lastBarValue_ = bar->value;
        // Placed here as well, in case the bar's own LateUpdate ran before its value changed.
        bar->UpdateHandle();
    }
}

}  // namespace platform
