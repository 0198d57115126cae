#include "maker/extensions/transform_extensions.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/core/transform.h"

using platform::NextFrame;
using platform::Quat;
using platform::Ref;
using platform::Routine;
using platform::Time;
using platform::Transform;
using platform::Vec3;

namespace {

// One body for the three tweens: `get` reads the property, `set` writes it and
// `blend` mixes start and target by the eased fraction. The transform is held
// by a Ref so that a tween outliving its transform stops instead of writing
// through a dangling pointer.
template <class V, class Get, class Set, class Blend>
Routine Tween(Ref<Transform> transform, V target, float duration, Get get, Set set, Blend blend) {
    if (!transform) co_return;
    const float initialTime = Time::time();
    const V start = get(*transform);
    while (Time::time() < initialTime + duration) {
        const float s = TransformExtensions::Smoothstep01((Time::time() - initialTime) / duration);
        set(*transform, blend(start, target, s));
        co_await NextFrame{};
        if (!transform) co_return;
    }
    set(*transform, target);
}

Vec3 LerpVec(const Vec3& a, const Vec3& b, float s) { return a + (b - a) * s; }

}  // namespace

float TransformExtensions::Smoothstep01(float x) {
    x = std::clamp(x, 0.f, 1.f);
    return x * x * (3.f - 2.f * x);
}

Quat TransformExtensions::LerpRotation(const Quat& from, const Quat& to, float t) {
    t = std::clamp(t, 0.f, 1.f);
    // q and -q are the same rotation; blend towards the one on the near side.
    const Quat goal = glm::dot(from, to) < 0.f ? -to : to;
    Quat q(from.w + (goal.w - from.w) * t, from.x + (goal.x - from.x) * t, from.y + (goal.y - from.y) * t,
           from.z + (goal.z - from.z) * t);
    const float len = glm::length(q);
    return len > 1e-8f ? q / len : to;
}

Routine TransformExtensions::SmoothMovement(Transform* transform, Vec3 target, float duration) {
    return Tween(
        Ref<Transform>(transform), target, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, const Vec3& v) { t.SetPosition(v); }, LerpVec);
}

Routine TransformExtensions::SmoothLocalScale(Transform* transform, Vec3 target, float duration) {
    return Tween(
        Ref<Transform>(transform), target, duration, [](Transform& t) { return t.localScale(); },
        [](Transform& t, const Vec3& v) { t.SetLocalScale(v); }, LerpVec);
}

Routine TransformExtensions::SmoothRotation(Transform* transform, Quat target, float duration) {
    return Tween(
        Ref<Transform>(transform), target, duration, [](Transform& t) { return t.rotation(); },
        [](Transform& t, const Quat& q) { t.SetRotation(q); }, LerpRotation);
}
