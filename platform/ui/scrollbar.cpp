/*
 * Registers the scrollbar's members by name and places its handle by anchors alone, so the handle
 * keeps its share of the track when that is resized.
 */
#include "platform/ui/scrollbar.h"

#include "platform/core/reflect.h"

namespace platform {

GLOOPA_COMPONENT(Scrollbar, "Scrollbar") {
    t.Field("value", &Scrollbar::value);
    t.Field("size", &Scrollbar::size);
    t.Field("interactable", &Scrollbar::interactable);
    t.Field("handleRect", &Scrollbar::handleRect);
    t.Method("SetValue", &Scrollbar::SetValue);
}

void Scrollbar::UpdateHandle() {
    RectTransform* h = handleRect.Get();
    if (!h) return;
    const float s = math::Clamp01(size);
    // Value 0.5 with size 0.2 gives 0.5 * 0.8 = 0.4, so the handle spans 0.4 to 0.6.
    const float bottom = math::Clamp01(value) * (1.f - s);
    h->anchorMin = Vec2(0, bottom);
    h->anchorMax = Vec2(1, bottom + s);
    h->sizeDelta = Vec2(0);
    h->anchoredPosition = Vec2(0);
}

}  // namespace platform
