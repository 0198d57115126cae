#include "platform/ui/ui_layout.h"

#include <cmath>

#include "platform/core/services.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

float CanvasScale(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.f;
    const float lw = std::log2(screen.x / reference.x);
    const float lh = std::log2(screen.y / reference.y);
    return std::exp2(math::Lerp(lw, lh, math::Clamp01(match)));
}

Canvas* CanvasOf(const Transform* t) {
    for (; t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

namespace {

// canvas = offset + scale * p
struct Affine {
    Vec2 offset{0};
    Vec2 scale{1};
    Vec2 Apply(Vec2 p) const { return offset + scale * p; }
    Affine Then(const Affine& inner) const { return {offset + scale * inner.offset, scale * inner.scale}; }
};

struct Frame {
    Rect rect;        // in the parent's frame, before the element's own scale
    Affine toCanvas;  // maps the element's frame (where its children live) to canvas units
};

Frame RootFrame(const Canvas* c) {
    Frame f;
    const Vec2 size = c->size();
    if (c->renderMode == RenderMode::WorldSpace) {
        const RectTransform* rt = c->GetComponent<RectTransform>();
        const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
        f.rect = {-pivot * size, (Vec2(1) - pivot) * size};
    } else {
        f.rect = {Vec2(0), size};
    }
    return f;
}

Frame FrameOf(const Transform* t);

Frame ParentFrame(const Transform* t) {
    const Transform* parent = t->parent();
    if (!parent) return {};
    if (const Canvas* c = parent->gameObject()->GetComponent<Canvas>(); c && c->enabled())
        return RootFrame(c);
    if (parent->gameObject()->GetComponent<RectTransform>()) return FrameOf(parent);
    return {};
}

Rect AnchoredRect(const RectTransform* rt, const Rect& parent) {
    const Vec2 psize = parent.size();
    const Vec2 amin = parent.min + psize * rt->anchorMin;
    const Vec2 amax = parent.min + psize * rt->anchorMax;
    const Vec2 size = (amax - amin) + rt->sizeDelta;
    const Vec2 pivotPos = amin + (amax - amin) * rt->pivot + rt->anchoredPosition;
    const Vec2 min = pivotPos - size * rt->pivot;
    return {min, min + size};
}

bool InLayout(const Transform* child) {
    return child->gameObject()->activeSelf() && child->gameObject()->GetComponent<RectTransform>();
}

Rect RowSlot(const HorizontalLayoutGroup* g, const Rect& parent, const Transform* child) {
    const Transform* row = g->transform();
    float total = 0;
    int n = 0;
    for (const Transform* c : row->children())
        if (InLayout(c)) total += c->gameObject()->GetComponent<RectTransform>()->sizeDelta.x, ++n;
    if (n > 1) total += g->spacing * static_cast<float>(n - 1);
    const Rect inner{parent.min + Vec2(g->padding.x, g->padding.w),
                     parent.max - Vec2(g->padding.y, g->padding.z)};
    const Vec2 f = AlignmentFactor(g->childAlignment);
    float x = inner.min.x + (inner.size().x - total) * f.x;
    for (const Transform* c : row->children()) {
        if (!InLayout(c)) continue;
        const Vec2 size = c->gameObject()->GetComponent<RectTransform>()->sizeDelta;
        if (c == child) {
            const float y = inner.min.y + (inner.size().y - size.y) * f.y;
            return {Vec2(x, y), Vec2(x, y) + size};
        }
        x += size.x + g->spacing;
    }
    return {};
}

Frame FrameOf(const Transform* t) {
    if (const Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return RootFrame(c);
    const RectTransform* rt = t->gameObject()->GetComponent<RectTransform>();
    const Frame pf = ParentFrame(t);
    if (!rt) return {pf.rect, pf.toCanvas};
    Rect r = AnchoredRect(rt, pf.rect);
    const Transform* parent = t->parent();
    if (parent && t->gameObject()->activeSelf())
        if (auto* g = parent->gameObject()->GetComponent<HorizontalLayoutGroup>(); g && g->enabled())
            r = RowSlot(g, pf.rect, t);
    const Vec2 nudge(t->localPosition().x, t->localPosition().y);
    r.min += nudge;
    r.max += nudge;
    // Own scale about the pivot, applied to the element and its children.
    const Vec2 s(t->localScale().x, t->localScale().y);
    const Vec2 p = r.min + r.size() * rt->pivot;
    const Affine own{p - s * p, s};
    return {r, pf.toCanvas.Then(own)};
}

Rect MapRect(const Affine& a, const Rect& r) {
    const Vec2 p0 = a.Apply(r.min), p1 = a.Apply(r.max);
    return {glm::min(p0, p1), glm::max(p0, p1)};
}

struct ProjectorService {
    WorldProjector project;
};

}  // namespace

Rect CanvasRectOf(const RectTransform* rt) {
    if (!rt) return {};
    // The element's frame maps its own rect (with its scale about the pivot).
    const Frame f = FrameOf(rt->transform());
    return MapRect(f.toCanvas, f.rect);
}

float ContentScaleOf(const RectTransform* rt) {
    if (!rt) return 1.f;
    const Vec2 s = FrameOf(rt->transform()).toCanvas.scale;
    return std::min(std::fabs(s.x), std::fabs(s.y));
}

Vec2 CanvasToScreen(const Canvas* canvas, Vec2 p) { return canvas ? p * canvas->scaleFactor() : p; }

Vec2 ScreenToCanvas(const Canvas* canvas, Vec2 p) {
    const float s = canvas ? canvas->scaleFactor() : 1.f;
    return s > 0 ? p / s : p;
}

void SetWorldProjector(WorldProjector p) {
    if (p)
        CurrentServices().Install(std::make_unique<ProjectorService>(ProjectorService{std::move(p)}));
    else
        CurrentServices().Remove<ProjectorService>();
}

bool ProjectWorld(const Vec3& world, Vec2& screen) {
    const ProjectorService* p = FindService<ProjectorService>();
    return p && p->project && p->project(world, screen);
}

Vec3 CanvasToWorld(const Canvas* canvas, Vec2 p) {
    return canvas ? canvas->transform()->TransformPoint(Vec3(p, 0)) : Vec3(p, 0);
}

Rect ScreenRectOf(const RectTransform* rt) {
    if (!rt) return {};
    const Rect r = CanvasRectOf(rt);
    const Canvas* c = CanvasOf(rt->transform());
    if (!c || c->renderMode == RenderMode::ScreenSpaceOverlay)
        return {CanvasToScreen(c, r.min), CanvasToScreen(c, r.max)};
    Rect out{Vec2(1e30f), Vec2(-1e30f)};
    for (Vec2 corner : {r.min, r.max, Vec2(r.min.x, r.max.y), Vec2(r.max.x, r.min.y)}) {
        Vec2 s;
        if (!ProjectWorld(CanvasToWorld(c, corner), s)) return {};
        out.min = glm::min(out.min, s);
        out.max = glm::max(out.max, s);
    }
    return out;
}

Vec2 CanvasPointOf(const Transform* t) {
    if (!t) return Vec2(0);
    if (const auto* rt = t->gameObject()->GetComponent<RectTransform>()) return CanvasRectOf(rt).center();
    return Vec2(t->localPosition().x, t->localPosition().y);
}

}  // namespace platform::ui
