/*
 * Resolves where UI elements are, from anchors, rows, scales and canvases down to screen pixels. A
 * Frame carries an element's unscaled rect and the map from its space to canvas units. FrameOf
 * builds it for one element by recursing up to the nearest enabled canvas, while ChildFrames
 * builds those of all children from a parent's frame; both go through SpaceOfChildren, LayOutRow
 * and FrameIn, so they agree. The rect and scale queries then read the finished frame. Nothing is
 * cached here, so each query sees the current transforms.
 */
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
    // Blending logarithms lets opposite ratios cancel: twice the reference width and half its
    // height at match 0.5 give 2^0 = 1, where a plain average would give 1.25.
    return std::exp2(math::Lerp(lw, lh, math::Clamp01(match)));
}

Canvas* CanvasOf(const Transform* t) {
    for (; t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

namespace {

Frame RootFrame(const Canvas* c) {
    Frame f;
    f.canvas = c;
    const Vec2 size = c->size();
    if (c->renderMode == RenderMode::WorldSpace) {
        const RectTransform* rt = c->GetComponent<RectTransform>();
        const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
        // A world canvas has its origin at its pivot: size 200 x 100 with a centred pivot spans
        // (-100, -50) to (100, 50). Screen canvases start at their bottom-left corner.
        f.rect = {-pivot * size, (Vec2(1) - pivot) * size};
    } else {
        f.rect = {Vec2(0), size};
    }
    return f;
}

const Canvas* EnabledCanvasOn(const Transform* t) {
    const Canvas* c = t->gameObject()->GetComponent<Canvas>();
    return c && c->enabled() ? c : nullptr;
}

/// The frame the children of `t` live in, given the frame of `t`: a canvas
/// starts afresh, an element without a rect gives its children no rect.
Frame SpaceOfChildren(const Transform* t, const Frame& frameOfT) {
    if (const Canvas* c = EnabledCanvasOn(t)) return RootFrame(c);
    if (t->gameObject()->GetComponent<RectTransform>()) return frameOfT;
    // A zero rect at the origin with an identity map, so the children's anchors all fall on the
    // origin; the canvas is still passed on for unit conversion.
    Frame none;
    none.canvas = frameOfT.canvas;
    return none;
}

Rect AnchoredRect(const RectTransform* rt, const Rect& parent) {
    const Vec2 psize = parent.size();
    const Vec2 amin = parent.min + psize * rt->anchorMin;
    const Vec2 amax = parent.min + psize * rt->anchorMax;
    // The size is the anchor span plus sizeDelta. In a parent 200 wide, anchors 0 and 1 with
    // sizeDelta -20 give 180, and a centred pivot puts it at 10 to 190; with equal anchors
    // sizeDelta is the size itself.
    const Vec2 size = (amax - amin) + rt->sizeDelta;
    const Vec2 pivotPos = amin + (amax - amin) * rt->pivot + rt->anchoredPosition;
    const Vec2 min = pivotPos - size * rt->pivot;
    return {min, min + size};
}

const HorizontalLayoutGroup* RowOf(const Transform* parent) {
    if (!parent) return nullptr;
    const auto* g = parent->gameObject()->GetComponent<HorizontalLayoutGroup>();
    return g && g->enabled() ? g : nullptr;
}

// Decides who takes up room in a row. The width pass, the placing pass and FrameOf must share this
// test, or slots would shift against the children.
const RectTransform* InLayout(const Transform* child) {
    if (!child->gameObject()->activeSelf()) return nullptr;
    return child->gameObject()->GetComponent<RectTransform>();
}

/// Lays out a row: calls `place(child, slot)` for each child in the row, in
/// order, in one pass over the children after one pass for the row's width.
template <class Place>
void LayOutRow(const HorizontalLayoutGroup* g, const Rect& parent, Place&& place) {
    const Transform* row = g->transform();
    float total = 0;
    int n = 0;
    for (const Transform* c : row->children())
        if (const RectTransform* rt = InLayout(c)) total += rt->sizeDelta.x, ++n;
    if (n > 1) total += g->spacing * static_cast<float>(n - 1);
    // Padding is left, right, top, bottom in x, y, z, w; y points up, so the bottom value belongs
    // to min.
    const Rect inner{parent.min + Vec2(g->padding.x, g->padding.w),
                     parent.max - Vec2(g->padding.y, g->padding.z)};
    const Vec2 f = AlignmentFactor(g->childAlignment);
    // Inner width 300 with children of 100 and 50 and spacing 10 gives a total of 160; centred,
    // the row starts at 70 and the second child at 180.
    float x = inner.min.x + (inner.size().x - total) * f.x;
    for (const Transform* c : row->children()) {
        const RectTransform* rt = InLayout(c);
        if (!rt) continue;
        // A row takes the size from sizeDelta; the child's anchors and anchoredPosition play no
        // part.
        const Vec2 size = rt->sizeDelta;
        const float y = inner.min.y + (inner.size().y - size.y) * f.y;
        if (!place(c, Rect{Vec2(x, y), Vec2(x, y) + size})) return;
        x += size.x + g->spacing;
    }
}

/// The frame of `t` in `space` (the frame its parent gives its children);
/// `slot` is its place in its parent's row, if it is in one.
Frame FrameIn(const Transform* t, const Frame& space, const Rect* slot) {
    if (const Canvas* c = EnabledCanvasOn(t)) return RootFrame(c);
    const RectTransform* rt = t->gameObject()->GetComponent<RectTransform>();
    // Passes the parent's space through unchanged; SpaceOfChildren later drops it for this
    // element's own children.
    if (!rt) return space;
    Rect r = slot ? *slot : AnchoredRect(rt, space.rect);
    // Local position shifts the element on top of its anchored place or slot, without moving its
    // neighbours in the row.
    const Vec2 nudge(t->localPosition().x, t->localPosition().y);
    r.min += nudge;
    r.max += nudge;
    // Own scale about the pivot, applied to the element and its children.
    const Vec2 s(t->localScale().x, t->localScale().y);
    const Vec2 p = r.min + r.size() * rt->pivot;
    // Keeps the pivot fixed: with the pivot at 100 and scale 2 the offset is -100, so 100 stays at
    // 100 and 150 goes to 200.
    const Affine own{p - s * p, s};
    // `own` is applied first, then the parents' map. The rect stays unscaled because CanvasRectOf
    // applies the scale through toCanvas.
    return {r, space.toCanvas.Then(own), space.canvas};
}

Rect MapRect(const Affine& a, const Rect& r) {
    const Vec2 p0 = a.Apply(r.min), p1 = a.Apply(r.max);
    // A negative scale swaps the corners, so they are sorted again.
    return {glm::min(p0, p1), glm::max(p0, p1)};
}

// A type of its own, because services are looked up by type.
struct ProjectorService {
    WorldProjector project;
};

}  // namespace

Frame FrameOf(const Transform* t) {
    if (const Canvas* c = EnabledCanvasOn(t)) return RootFrame(c);
    const Transform* parent = t->parent();
    // Recursion ends at an enabled canvas or at the root, which starts from a default frame
    // without a canvas.
    const Frame space = parent ? SpaceOfChildren(parent, FrameOf(parent)) : Frame{};
    const HorizontalLayoutGroup* g = RowOf(parent);
    if (g && InLayout(t)) {
        Rect slot;
        LayOutRow(g, space.rect, [&](const Transform* c, const Rect& r) {
            if (c != t) return true;
            slot = r;
            // Ends the row pass, as later siblings do not affect this slot.
            return false;
        });
        return FrameIn(t, space, &slot);
    }
    return FrameIn(t, space, nullptr);
}

void ChildFrames(const Transform* t, const Frame& frameOfT, std::vector<Frame>& out) {
    out.clear();
    const auto& kids = t->children();
    if (kids.empty()) return;
    const Frame space = SpaceOfChildren(t, frameOfT);
    const HorizontalLayoutGroup* g = RowOf(t);
    if (!g) {
        for (const Transform* c : kids) out.push_back(FrameIn(c, space, nullptr));
        return;
    }
    // Children out of the row (inactive, or without a rect) keep their own place.
    out.resize(kids.size());
    std::vector<bool> placed(kids.size(), false);
    size_t i = 0;
    // Slots come in child order, so `i` moves only forward and the search stays linear over the
    // whole row.
    LayOutRow(g, space.rect, [&](const Transform* c, const Rect& r) {
        while (kids[i] != c) ++i;
        out[i] = FrameIn(c, space, &r);
        placed[i] = true;
        return true;
    });
    for (size_t k = 0; k < kids.size(); ++k)
        if (!placed[k]) out[k] = FrameIn(kids[k], space, nullptr);
}

Rect CanvasRectOf(const Frame& f) {
    // The element's frame maps its own rect (with its scale about the pivot).
    return MapRect(f.toCanvas, f.rect);
}

float ContentScaleOf(const Frame& f) {
    const Vec2 s = f.toCanvas.scale;
    return std::min(std::fabs(s.x), std::fabs(s.y));
}

Rect CanvasRectOf(const RectTransform* rt) { return rt ? CanvasRectOf(FrameOf(rt->transform())) : Rect{}; }

float ContentScaleOf(const RectTransform* rt) { return rt ? ContentScaleOf(FrameOf(rt->transform())) : 1.f; }

Vec2 CanvasToScreen(const Canvas* canvas, Vec2 p) { return canvas ? p * canvas->scaleFactor() : p; }

Vec2 ScreenToCanvas(const Canvas* canvas, Vec2 p) {
    const float s = canvas ? canvas->scaleFactor() : 1.f;
    // A canvas with no usable scale yet leaves the point as it is instead of dividing by zero.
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

Rect ScreenRectOf(const RectTransform* rt) { return rt ? ScreenRectOf(FrameOf(rt->transform())) : Rect{}; }

Rect ScreenRectOf(const Frame& f) {
    const Rect r = CanvasRectOf(f);
    const Canvas* c = f.canvas;
    if (!c || c->renderMode == RenderMode::ScreenSpaceOverlay)
        return {CanvasToScreen(c, r.min), CanvasToScreen(c, r.max)};
    // Starts inside out, so the first projected corner sets both min and max.
    Rect out{Vec2(1e30f), Vec2(-1e30f)};
    // All four corners are needed, since on a turned canvas any of them may be the outermost on
    // screen. One that cannot be projected empties the whole rect.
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
