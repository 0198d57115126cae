#include "game/transports/wall_hole_transition.h"

#include "game/ball/ball_movement.h"
#include "game/ball/jelly_shaper.h"
#include "game/ball/player_manager.h"
#include "game/stage/shape_gates/slime_door.h"
#include "game/transports/element_warning.h"
#include "maker/generic_routines.h"
#include "platform/core/time.h"

namespace Gloopa {

using platform::Vec3;

GLOOPA_COMPONENT(WallHoleTransition, "WallHoleTransition") {
    t.Field("wallHoleSide", &WallHoleTransition::wallHoleSide);
    t.Field("tubeSpeed", &WallHoleTransition::tubeSpeed);
}

void WallHoleTransition::Start() {
    slimeDoor.Reset(GetComponentInParent<SlimeDoor>());
    entryPoint.Reset(transform()->Find("Point Entry"));
    exitPoint.Reset(transform()->Find("Point Exit"));
    usable_ = slimeDoor && entryPoint && exitPoint;
    if (!slimeDoor)
        WarnBadElement(this, "wall hole has no SlimeDoor on itself or above it; it lets nothing through");
    else if (!entryPoint || !exitPoint)
        WarnBadElement(
            this, "wall hole needs the children \"Point Entry\" and \"Point Exit\"; it lets nothing through");
}

void WallHoleTransition::OnTriggerEnter(platform::Component* other) {
    if (!other) return;
    const float side = BallMovement::Side();
    sameHoleDirection =
        (side > 0 && wallHoleSide == WallHoleSide::LEFT) || (side < 0 && wallHoleSide == WallHoleSide::RIGHT);
    if (!usable_) return;
    PlayerManager* player = other->GetComponent<PlayerManager>();
    if (!player || !slimeDoor->Active() || !sameHoleDirection) return;
    if (!player->JellyShaper() || player->JellyShaper()->CurrentShape() != slimeDoor->ShapeToEnter()) return;
    StartRoutine(AnimateTransition(platform::Ref<PlayerManager>(player)));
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
    while (player && exitPoint && actualTime_ < TimeInRoutine) {
        platform::Transform* b = player->BallMovement()->transform();
        const Vec3 to = exitPoint->position() - b->position();
        if (glm::length(to) <= 0.2f) break;
        b->SetPosition(b->position() + glm::normalize(to) * tubeSpeed * platform::Time::deltaTime());
        actualTime_ += platform::Time::deltaTime();
        co_await platform::NextFrame{};
    }

    if (player)
        if (BallMovement* b = player->BallMovement()) b->EndMovingThroughPipes();
    OnEndHoleTransition.Raise();
    co_await MorvoResources::MorvoUtils::GenericRoutines::WaitSeconds(0.5f);
    if (SlimeDoor* door = slimeDoor.Get()) door->SetActive(true);
}

}  // namespace Gloopa
