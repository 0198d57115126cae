/*
 * Registers the layout values by name and offers a shortcut for filling the parent.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/reflect.h"

namespace platform {

GLOOPA_COMPONENT(RectTransform, "RectTransform") {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::StretchToParent() {
    anchorMin = Vec2(0);
    anchorMax = Vec2(1);
    // With the anchors at the parent's corners, a zero delta makes the size exactly the parent's,
    // whatever the pivot.
    sizeDelta = Vec2(0);
    anchoredPosition = Vec2(0);
}

}  // namespace platform
