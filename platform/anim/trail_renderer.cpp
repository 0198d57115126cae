/*
 * Keeps a time-limited history of an object's world position in two parallel vectors, points and
 * ages, which must always grow and shrink together. LateUpdate ages the history, drops what has
 * expired and then may append the current position. Width and colour are derived on request from a
 * point's age.
 */
#include "platform/anim/trail_renderer.h"

#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace platform {

GLOOPA_COMPONENT(TrailRenderer, "TrailRenderer") {
    t.Field("time", &TrailRenderer::time);
    t.Field("width", &TrailRenderer::width);
    t.Field("startColor", &TrailRenderer::startColor);
    t.Field("endColor", &TrailRenderer::endColor);
    t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.Field("emitting", &TrailRenderer::emitting);
    t.Method("Clear", &TrailRenderer::Clear);
}

namespace {
float AgeFraction(const TrailRenderer& tr, size_t i) {
    // A zero or negative time counts every point as fully aged, which avoids dividing by zero and
    // gives width 0 and endColor.
    return tr.time > 0 ? math::Clamp01(tr.ages()[i] / tr.time) : 1.f;
}
}  // namespace

float TrailRenderer::WidthAt(size_t i) const {
    if (i >= points_.size()) return 0;
    return width * (1.f - AgeFraction(*this, i));
}

Color TrailRenderer::ColorAt(size_t i) const {
    if (i >= points_.size()) return endColor;
    return Color::Lerp(startColor, endColor, AgeFraction(*this, i));
}

void TrailRenderer::Clear() {
    points_.clear();
    ages_.clear();
}

// A trail switched back on starts fresh: the old points would draw a streak
// from wherever the object was hidden.
void TrailRenderer::OnEnable() { Clear(); }

void TrailRenderer::LateUpdate() {
    const float dt = Time::deltaTime();
    for (float& a : ages_) a += dt;
    // Points are stored oldest first, so the expired ones form a prefix that can be erased in one
    // go.
    size_t drop = 0;
    while (drop < ages_.size() && ages_[drop] > time) ++drop;
    if (drop) {
        points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(drop));
        ages_.erase(ages_.begin(), ages_.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    if (!emitting) return;
    const Vec3 p = transform()->position();
    // The empty test must come first, since back() needs an element. Moving 0.02 per frame with a
    // minimum of 0.05 records every third frame.
    if (points_.empty() || glm::length(p - points_.back()) >= minVertexDistance) {
        points_.push_back(p);
        ages_.push_back(0.f);
    }
}

}  // namespace platform
