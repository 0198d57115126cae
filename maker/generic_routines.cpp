/*
 * Builds coroutines that wait on a clock or move a transform frame by frame, and starts them on an
 * owner when one is given. The public operations are thin: they wrap raw transform pointers in Ref
 * and hand the arguments to the coroutine bodies in the unnamed namespace. The overloads with an
 * owner check it, build the same routine and pass it to StartRoutine. The moving bodies test their
 * Refs again after each frame wait, since a transform may be destroyed between frames.
 */
#include "maker/generic_routines.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace MorvoResources::MorvoUtils {

using platform::Component;
using platform::NextFrame;
using platform::Ref;
using platform::Routine;
using platform::Time;
using platform::Transform;
using platform::Vec3;

namespace {

bool OwnerAlive(Component* owner) { return owner && owner->IsAlive(); }

// The clock is a function pointer so that scaled and real time share one loop. With zero or
// negative seconds the condition fails at once and no frame is waited.
Routine WaitOn(float seconds, float (*clock)()) {
    const float startTime = clock();
    while (clock() < startTime + seconds) co_await NextFrame{};
}

Routine AfterWait(Routine wait, GenericRoutines::Callback effect) {
    co_await wait;
    // Calling an empty std::function throws, so a missing effect is skipped.
    if (effect) effect();
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

Routine InterpolateBody(Ref<Transform> obj, float time, GenericRoutines::Callback callback,
                        std::vector<Vec3> given, bool hasPoints) {
    // Written as !(time > 0) to turn away NaN as well as zero and negative times, none of which
    // could be divided by below. Leaving here skips the callback.
    if (!hasPoints || given.empty() || !(time > 0) || !obj) co_return;
    // Control polygon: the start position, then the given points.
    const size_t n = given.size() + 1;
    // One row per de Casteljau step, allocated once and overwritten each frame. Three given points
    // make n = 4 and rows of 4, 3 and 2 points; a single given point leaves one row of 2, a
    // straight line.
    std::vector<std::vector<Vec3>> levels(n - 1);
    levels[0].reserve(n);
    levels[0].push_back(obj->position());
    for (const Vec3& p : given) levels[0].push_back(p);
    for (size_t k = 1; k + 1 < n; ++k) levels[k].resize(n - k);

    const float startTime = Time::time();
    float elapsedTime = 0;
    while (elapsedTime < time) {
        if (!obj) co_return;
        elapsedTime = Time::time() - startTime;
        const float t = std::clamp(elapsedTime / time, 0.f, 1.f);
        for (size_t i = 0; i + 1 < levels.size(); ++i)
            for (size_t j = 0; j + 1 < levels[i].size(); ++j)
                levels[i + 1][j] = Lerp(levels[i][j], levels[i][j + 1], t);
        const auto& last = levels.back();
        obj->SetPosition(Lerp(last[0], last[1], t));
        // The pass that reaches t = 1 waits here too, so the callback runs one resumption after
        // the arrival.
        co_await NextFrame{};
    }
    if (!obj) co_return;
    obj->SetPosition(levels[0].back());
    if (callback) callback();
}

Routine MoveToBody(Ref<Transform> obj, float time, Ref<Transform> target, Vec3 offset,
                   GenericRoutines::Callback callback) {
    if (!obj || !target) co_return;
    const float startTime = Time::time();
    float elapsedTime = 0;
    // The start is fixed here while the target is read each frame. With a time of zero the loop is
    // skipped, and the object lands and calls back at once.
    const Vec3 startingPos = obj->position();
    while (elapsedTime < time) {
        if (!obj || !target) co_return;
        elapsedTime = Time::time() - startTime;
        const float t = std::clamp(elapsedTime / time, 0.f, 1.f);
        obj->SetPosition(Lerp(startingPos, target->position() + offset, t));
        co_await NextFrame{};
    }
    if (!obj || !target) co_return;
    // Read again because the target may have moved during the last wait.
    obj->SetPosition(target->position() + offset);
    if (callback) callback();
}

}  // namespace

Routine GenericRoutines::WaitSeconds(float seconds) { return WaitOn(seconds, &Time::time); }
Routine GenericRoutines::WaitSecondsRealtime(float seconds) {
    return WaitOn(seconds, &Time::realtimeSinceStartup);
}

Routine GenericRoutines::DoAfterTime(float time, Callback effect) {
    return AfterWait(WaitSeconds(time), std::move(effect));
}

void GenericRoutines::DoAfterTime(float time, Callback effect, Component* owner) {
    if (!OwnerAlive(owner)) return;
    owner->StartRoutine(DoAfterTime(time, std::move(effect)));
}

Routine GenericRoutines::DoAfterRealTime(float time, Callback effect) {
    return AfterWait(WaitSecondsRealtime(time), std::move(effect));
}

Routine GenericRoutines::Interpolate(Transform* obj, float time, Callback callback,
                                     const std::vector<Vec3>* points) {
    return InterpolateBody(Ref<Transform>(obj), time, std::move(callback),
                           points ? *points : std::vector<Vec3>{}, points != nullptr);
}

void GenericRoutines::Interpolate(Transform* obj, float time, Callback callback, Component* owner,
                                  const std::vector<Vec3>* points) {
    if (!OwnerAlive(owner)) return;
    owner->StartRoutine(Interpolate(obj, time, std::move(callback), points));
}

void GenericRoutines::Interpolate(Transform* obj, float time, Callback callback, Component* owner,
                                  const std::vector<Transform*>& transforms) {
    if (!OwnerAlive(owner)) return;
    std::vector<Vec3> points;
    points.reserve(transforms.size());
    // Null entries are left out; if none remain, the routine ends without moving or calling back.
    for (Transform* t : transforms)
        if (t) points.push_back(t->position());
    Interpolate(obj, time, std::move(callback), owner, &points);
}

Routine GenericRoutines::MoveTo(Transform* obj, float time, Transform* target, Vec3 offset,
                                Callback callback) {
    return MoveToBody(Ref<Transform>(obj), time, Ref<Transform>(target), offset, std::move(callback));
}

void GenericRoutines::MoveTo(Transform* obj, float time, Transform* target, Vec3 offset, Callback callback,
                             Component* owner) {
    if (!OwnerAlive(owner)) return;
    owner->StartRoutine(MoveTo(obj, time, target, offset, std::move(callback)));
}

void GenericRoutines::MoveTo(Transform* obj, float time, Transform* target, Callback callback,
                             Component* owner) {
    MoveTo(obj, time, target, Vec3(0), std::move(callback), owner);
}

}  // namespace MorvoResources::MorvoUtils
