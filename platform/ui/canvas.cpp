/*
 * Works out a canvas's scale and size afresh on each call, from the window for screen space or
 * from the RectTransform for world space.
 */
#include "platform/ui/canvas.h"

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_system.h"

namespace platform {

GLOOPA_COMPONENT(Canvas, "Canvas") {
    t.Field("renderMode", &Canvas::renderMode);
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Field("sortingOrder", &Canvas::sortingOrder);
    t.Field("worldCamera", &Canvas::worldCamera);
}

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.f;
    // A canvas without an object or world takes the reference resolution as its screen, which
    // gives scale 1.
    World* w = gameObject() ? world() : nullptr;
    const Vec2 screen = w ? w->input().screenSize() : referenceResolution;
    return ui::CanvasScale(screen, referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::size() const {
    if (renderMode == RenderMode::WorldSpace) {
        const RectTransform* rt = GetComponent<RectTransform>();
        return rt ? rt->sizeDelta : referenceResolution;
    }
    World* w = gameObject() ? world() : nullptr;
    const Vec2 screen = w ? w->input().screenSize() : referenceResolution;
    // A 1080x1920 screen with a 540x960 reference has scale 2, so the canvas measures 540x960
    // units and children keep their layout.
    return screen / scaleFactor();
}

void Canvas::Awake() {
    if (World* w = world()) w->System<UiSystem>();
}

}  // namespace platform
