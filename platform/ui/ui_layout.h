#pragma once
// Where UI elements are: rects in canvas units and in screen pixels (origin at
// the bottom-left, as input positions), for hit testing, drawing, tests and the
// autoplay bot (find a button, press its centre).
#include <functional>
#include <vector>

#include "platform/core/math.h"

namespace platform {
class Canvas;
class RectTransform;
class Transform;
}  // namespace platform

namespace platform::ui {

struct Rect {
    Vec2 min{0};
    Vec2 max{0};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

/// Canvas-scaler rule: 2^lerp(log2(screen.x/ref.x), log2(screen.y/ref.y), match).
float CanvasScale(Vec2 screen, Vec2 reference, float matchWidthOrHeight);

/// The nearest enabled Canvas on the object or its parents, or null.
Canvas* CanvasOf(const Transform* t);

/// canvas = offset + scale * p
struct Affine {
    Vec2 offset{0};
    Vec2 scale{1};
    Vec2 Apply(Vec2 p) const { return offset + scale * p; }
    Affine Then(const Affine& inner) const { return {offset + scale * inner.offset, scale * inner.scale}; }
};

/// Where an element is, as a walk down its tree knows it.
struct Frame {
    Rect rect;                       // in the parent's frame, before the element's own scale
    Affine toCanvas;                 // maps the element's frame (where its children live) to canvas units
    const Canvas* canvas = nullptr;  // the nearest enabled canvas at or above the element
};

/// The frame of one element, found by walking up to its canvas: a single
/// query costs the element's depth (and, in a row, its siblings).
Frame FrameOf(const Transform* t);
/// The frames of all children of `t` (whose own frame is `frameOfT`), in
/// child order. A walk over a tree that uses this costs one step per
/// element, rows included: a row is laid out once for all its children.
void ChildFrames(const Transform* t, const Frame& frameOfT, std::vector<Frame>& out);
/// An element's rect in canvas units, in screen pixels, and the scale of its
/// contents (as CanvasRectOf, ScreenRectOf and ContentScaleOf below).
Rect CanvasRectOf(const Frame& f);
Rect ScreenRectOf(const Frame& f);
float ContentScaleOf(const Frame& f);

/// Rect of an element in its canvas's units (bottom-left of the canvas = 0).
/// An element without a canvas gets its rect as if under a canvas at the origin.
Rect CanvasRectOf(const RectTransform* rt);
/// Scale of an element's contents in its canvas: its own scale times its
/// parents' (below the canvas), the factor its text and drawings grow or
/// shrink by while a rect is animated. Its smaller axis, never negative.
float ContentScaleOf(const RectTransform* rt);
/// Rect of an element in screen pixels (bottom-left origin). For a world-space
/// canvas: the screen bounds of its projected corners (empty when behind the
/// camera or when no projector is set).
Rect ScreenRectOf(const RectTransform* rt);

/// Canvas units of `canvas` to screen pixels and back (screen-space canvases).
Vec2 CanvasToScreen(const Canvas* canvas, Vec2 p);
Vec2 ScreenToCanvas(const Canvas* canvas, Vec2 p);

/// Maps a world point to screen pixels (bottom-left origin); false when it is
/// behind the camera. Installed in the world by the start-up helper for
/// world-space canvases (null takes it out).
using WorldProjector = std::function<bool(const Vec3& world, Vec2& screen)>;
void SetWorldProjector(WorldProjector p);
bool ProjectWorld(const Vec3& world, Vec2& screen);
/// World position of a point given in a world-space canvas's units.
Vec3 CanvasToWorld(const Canvas* canvas, Vec2 p);

/// Position of a transform in canvas units: its rect's centre when it has a
/// RectTransform, else its local position's x and y. Used by canvas particles.
Vec2 CanvasPointOf(const Transform* t);

}  // namespace platform::ui
