/*
 * Moves the ball by writing its position each frame from a routine started on contact. The
 * approach brings it to the curve's first point, through the pipe's mouth for an entrance pipe and
 * in a straight line otherwise; then it follows the path at constant speed. The static
 * currentActivePipe is shared by all pipes: a pipe that takes the ball stores itself there, and
 * the previous pipe's flow loop sees the change and stops.
 */
#include "game/transports/pipe.h"

#include <algorithm>

#include "game/transports/element_warning.h"
#include "game/transports/pipe_path.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"

namespace Gloopa {

using platform::Vec3;

GLOOPA_COMPONENT(Pipe, "Pipe") {
    t.Field("flowSpeed", &Pipe::flowSpeed);
    t.Field("path", &Pipe::path);
    t.Field("isEntrancePipe", &Pipe::isEntrancePipe);
    t.Field("isExitPipe", &Pipe::isExitPipe);
}

void Pipe::Awake() {
    if (!path) path.Reset(GetComponent<PipePath>());
}

void Pipe::Start() {
    // Until this has run, usable_ is false and contacts are ignored.
    usable_ = path && path->Valid();
    if (!path)
        WarnBadElement(this, "pipe has no PipePath; it will not carry the ball");
    else if (!usable_)
        WarnBadElement(this, "pipe path needs at least two distinct points; it will not carry the ball");
}

void Pipe::OnTriggerEnter(platform::Component* other) {
    if (!usable_ || !other || !other->gameObject()->CompareTag("Player")) return;
    // While this pipe is the last one that took the ball, touching it again does not start a
    // second run.
    if (currentActivePipe.Get() == this) return;
    // Raised before currentActivePipe changes, so at this point CurrentActivePipe() still gives
    // the previous pipe.
    if (isEntrancePipe) OnPipeActivation.Raise();
    currentActivePipe.Reset(this);
    StartRoutine(MoveToCurveStartPosition(platform::Ref<platform::Transform>(other->transform())));
}

platform::Routine Pipe::MoveToCurveStartPosition(platform::Ref<platform::Transform> target) {
    using platform::Time;
    float startTime = Time::time();
    float elapsedTime = 0.f;
    const Vec3 flowStartPosition = path->FirstVertex();
    const Vec3 startPosition = target ? target->position() : flowStartPosition;

    if (isEntrancePipe) {
        // A quadratic curve from the ball through the pipe's mouth to the curve's start.
        const Vec3 enterCenter = transform()->position();
        // Time for the two straight legs: 2 units to the mouth and 3 on to the curve at speed 5
        // take one second. The curved route is no longer than these legs.
        const float moveTime =
            (glm::length(startPosition - enterCenter) + glm::length(enterCenter - flowStartPosition)) /
            flowSpeed;
        while (elapsedTime < moveTime - 0.01f) {
            elapsedTime = Time::time() - startTime;
            const float t = std::clamp(elapsedTime / moveTime, 0.f, 1.f);
            // Blending along both legs and then between the two results gives the quadratic curve;
            // the mouth only pulls on it, and the ball need not pass exactly through that point.
            const Vec3 a = glm::mix(startPosition, enterCenter, t);
            const Vec3 b = glm::mix(enterCenter, flowStartPosition, t);
            if (target) target->SetPosition(glm::mix(a, b, t));
            co_await platform::NextFrame{};
        }
    } else {
        // When the ball already sits on the start this is 0 and the loop is skipped, so nothing is
        // divided by zero.
        const float moveTime = glm::length(startPosition - flowStartPosition) / flowSpeed;
        while (elapsedTime < moveTime - 0.01f) {
            elapsedTime = Time::time() - startTime;
            const float t = std::clamp(elapsedTime / moveTime, 0.f, 1.f);
            if (target) target->SetPosition(glm::mix(startPosition, flowStartPosition, t));
            co_await platform::NextFrame{};
        }
    }

    // Flow, entered in the frame the approach ended.
    elapsedTime = 0.f;
    startTime = Time::time();
    const float moveTime = path->Length() / flowSpeed;
    // Ends when the time is up or another pipe takes the ball. If the target is gone the time
    // still runs on, so an exit pipe still makes its announcement.
    while (elapsedTime < moveTime && currentActivePipe.Get() == this && path) {
        elapsedTime = Time::time() - startTime;
        // A path of length 10 at speed 5 takes 2 seconds, so after 0.5 seconds the fraction is
        // 0.25, or 2.5 units along. The last step may exceed 1, which the path clamps to its end.
        if (target) target->SetPosition(path->PointAtFraction(elapsedTime / moveTime));
        co_await platform::NextFrame{};
    }
    if (isExitPipe) OnPipeDeactivation.Raise();
}

}  // namespace Gloopa
