/*
 * Carries the ball through a hole in a shape gate when its shape and swerve side match. Entering
 * the trigger stores the player in inside_, and FixedUpdate repeats TryEnter for as long as it is
 * stored. A match clears it and starts AnimateTransition; a wrong side starts Shake instead. The
 * gate's active flag doubles as the lock: the passage switches it off first and on again last, and
 * TryEnter does nothing while it is off.
 */
#include "game/transports/wall_hole_transition.h"

#include <cmath>
#include <vector>

#include "game/ball/ball_movement.h"
#include "game/ball/jelly_shaper.h"
#include "game/ball/player_manager.h"
#include "game/stage/shape_gates/slime_door.h"
#include "game/transports/element_warning.h"
#include "maker/generic_routines.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace Gloopa {

using platform::Vec3;

GLOOPA_COMPONENT(WallHoleTransition, "WallHoleTransition") {
    t.Field("wallHoleSide", &WallHoleTransition::wallHoleSide);
    t.Field("tubeSpeed", &WallHoleTransition::tubeSpeed);
    t.Field("refusalShake", &WallHoleTransition::refusalShake);
    t.Field("shakeTime", &WallHoleTransition::shakeTime);
    t.Field("shakeAmount", &WallHoleTransition::shakeAmount);
}

void WallHoleTransition::Start() {
    slimeDoor.Reset(GetComponentInParent<SlimeDoor>());
    entryPoint.Reset(transform()->Find("Point Entry"));
    exitPoint.Reset(transform()->Find("Point Exit"));
    // The sibling is looked up only when the scene has not set a target. Without one, a refusal
    // still raises its event, but nothing shakes.
    if (!refusalShake)
        if (platform::Transform* parent = transform()->parent()) refusalShake.Reset(parent->Find("Wall"));
    // Worked out once here; TryEnter relies on it before it dereferences slimeDoor.
    usable_ = slimeDoor && entryPoint && exitPoint;
    if (!slimeDoor)
        WarnBadElement(this, "wall hole has no SlimeDoor on itself or above it; it lets nothing through");
    else if (!entryPoint || !exitPoint)
        WarnBadElement(
            this, "wall hole needs the children \"Point Entry\" and \"Point Exit\"; it lets nothing through");
}

void WallHoleTransition::OnTriggerEnter(platform::Component* other) {
    if (!other) return;
    PlayerManager* player = other->GetComponent<PlayerManager>();
    if (!player) {
        // Anything else that comes in still overwrites the latest test.
        const float side = BallMovement::Side();
        sameHoleDirection = (side > 0 && wallHoleSide == WallHoleSide::LEFT) ||
                            (side < 0 && wallHoleSide == WallHoleSide::RIGHT);
        return;
    }
    // Stored before TryEnter, which clears it on success; the other way round, FixedUpdate would
    // go on trying after the passage had begun.
    inside_.Reset(player);
    refusedThisStay_ = false;
    TryEnter(player);
}

void WallHoleTransition::OnTriggerExit(platform::Component* other) {
    // After a successful entry inside_ is already empty, so the ball leaving the trigger during
    // its passage changes nothing.
    if (other && other->GetComponent<PlayerManager>() == inside_.Get()) inside_.Reset();
}

void WallHoleTransition::FixedUpdate() {
    if (PlayerManager* player = inside_.Get()) TryEnter(player);
}

void WallHoleTransition::TryEnter(PlayerManager* player) {
    const float side = BallMovement::Side();
    // A side above 0 fits a LEFT hole, one below 0 a RIGHT hole, and 0 fits neither. This is set
    // before the early returns, so the field stays current even while the gate is closed.
    sameHoleDirection =
        (side > 0 && wallHoleSide == WallHoleSide::LEFT) || (side < 0 && wallHoleSide == WallHoleSide::RIGHT);
    if (!usable_ || !slimeDoor->Active()) return;
    if (!player->JellyShaper() || player->JellyShaper()->CurrentShape() != slimeDoor->ShapeToEnter()) return;
    if (!sameHoleDirection) {
        // A side of 0 is not a refusal and leaves the flag unset, so a wrong swerve later in the
        // same stay still gets its one response.
        if (side != 0.f && !refusedThisStay_) {
            refusedThisStay_ = true;
            OnHoleRefused.Raise(player->transform()->position());
            // A second shake started during the first would record displaced pieces as their rest
            // positions and leave them there.
            if (!shaking_) StartRoutine(Shake());
        }
        return;
    }
    // Forgotten before the passage starts, so the next physics step does not try to enter again.
    inside_.Reset();
    StartRoutine(AnimateTransition(platform::Ref<PlayerManager>(player)));
}

platform::Routine WallHoleTransition::Shake() {
    // The wall's pieces wobble sideways and settle; its collider stays put.
    platform::Transform* wall = refusalShake.Get();
    if (!wall) co_return;
    shaking_ = true;
    // Held as Refs because a piece may be destroyed between frames; parts and rest share their
    // indices.
    std::vector<platform::Ref<platform::Transform>> parts;
    std::vector<Vec3> rest;
    for (platform::Transform* c : wall->children()) {
        parts.emplace_back(c);
        rest.push_back(c->localPosition());
    }
    for (float t = 0.f; t < shakeTime; t += platform::Time::deltaTime()) {
        // The swing fades linearly: with the defaults, at 0.175 s k is 0.5 and the reach 0.06. A
        // shakeTime of 0 skips the loop, so there is no division by zero.
        const float k = 1.f - t / shakeTime;
        const float dx = shakeAmount * k * std::sin(t * 60.f);
        for (size_t i = 0; i < parts.size(); ++i)
            if (platform::Transform* p = parts[i].Get()) p->SetLocalPosition(rest[i] + Vec3(dx, 0, 0));
        co_await platform::NextFrame{};
    }
    // The last swing rarely ends at exactly zero, so the rest positions are written back.
    for (size_t i = 0; i < parts.size(); ++i)
        if (platform::Transform* p = parts[i].Get()) p->SetLocalPosition(rest[i]);
    shaking_ = false;
}

platform::Routine WallHoleTransition::AnimateTransition(platform::Ref<PlayerManager> player) {
    if (SlimeDoor* door = slimeDoor.Get()) door->SetActive(false);
    OnStartHoleTransition.Raise();
    BallMovement* ball = player ? player->BallMovement() : nullptr;
    if (!ball) co_return;
    ball->Deactivate();
    if (entryPoint) ball->transform()->SetPosition(entryPoint->position());
    co_await MorvoResources::MorvoUtils::GenericRoutines::WaitSeconds(0.2f);

    actualTime_ = 0.f;
    // The player and the exit are tested again each frame, since either may vanish while the
    // routine is suspended. At the default speed of 5, the one-second limit allows about 5 units
    // of travel; a farther exit is not reached.
    while (player && exitPoint && actualTime_ < TimeInRoutine) {
        platform::Transform* b = player->BallMovement()->transform();
        const Vec3 to = exitPoint->position() - b->position();
        // Stopping within 0.2 also keeps normalize away from a zero vector.
        if (glm::length(to) <= 0.2f) break;
        b->SetPosition(b->position() + glm::normalize(to) * tubeSpeed * platform::Time::deltaTime());
        actualTime_ += platform::Time::deltaTime();
        co_await platform::NextFrame{};
    }

    // Runs after an arrival and after a timeout alike, so the ball is released either way.
    if (player)
        if (BallMovement* b = player->BallMovement()) b->EndMovingThroughPipes();
    OnEndHoleTransition.Raise();
    co_await MorvoResources::MorvoUtils::GenericRoutines::WaitSeconds(0.5f);
    if (SlimeDoor* door = slimeDoor.Get()) door->SetActive(true);
}

}  // namespace Gloopa
