/*
 * Checks the ball's shape when it enters the hatch and, if it matches the gate, runs the passage
 * as a routine over several frames. The routine moves only the jelly, first to the centre and then
 * downwards, while the ball itself waits; the ball is then placed at the exit point and the stage
 * is ended. Both movements share visiblePart and actualTime, and each is bounded by distance and
 * by time.
 */
#include "game/transports/hatch_transition.h"

#include "game/ball/ball_movement.h"
#include "game/ball/jelly_shaper.h"
#include "game/ball/player_manager.h"
#include "game/stage/gameplay_manager.h"
#include "game/stage/shape_gates/slime_door.h"
#include "game/stage/stage.h"
#include "game/transports/element_warning.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"

namespace Gloopa {

using platform::Vec3;

GLOOPA_COMPONENT(HatchTransition, "HatchTransition") {
    t.Field("slimeDoor", &HatchTransition::slimeDoor);
    t.Field("offsetExitPos", &HatchTransition::offsetExitPos);
    t.Field("tubeSpeed", &HatchTransition::tubeSpeed);
}

void HatchTransition::Awake() {
    if (!slimeDoor) slimeDoor.Reset(GetComponentInParent<SlimeDoor>());
}

void HatchTransition::Start() {
    // Runs after the authored fields are loaded, so these two values replace them.
    offsetExitPos = 7.f;
    tubeSpeed = 7.f;
    if (!slimeDoor)
        WarnBadElement(this, "hatch has no SlimeDoor on itself or above it; it lets nothing through");
}

void HatchTransition::OnTriggerEnter(platform::Component* other) {
    const SlimeDoor* door = slimeDoor.Get();
    if (!door || !other) return;
    PlayerManager* player = other->GetComponent<PlayerManager>();
    if (!player || !player->JellyShaper()) return;
    // The shape is compared only on entry; changing shape while already inside does not start the
    // passage.
    if (player->JellyShaper()->CurrentShape() != door->ShapeToEnter()) return;
    StartRoutine(AnimateTransition(platform::Ref<PlayerManager>(player)));
}

platform::Routine HatchTransition::AnimateTransition(platform::Ref<PlayerManager> player) {
    BallMovement* ball = player ? player->BallMovement() : nullptr;
    if (!ball) co_return;
    ball->Deactivate();
    ball->SetMovingThroughPipesFlag(true);
    visiblePart.Reset(ball->VisiblePart());
    actualTime = 0.f;

    // Draw-in: the jelly (not the ball's body) moves to the hatch's centre.
    const Vec3 centre = transform()->position();
    // Ends within 0.2 units of the centre or after one second. At speed 7 the jelly covers about 7
    // units in that time; from further away it sinks from wherever it got to.
    while (visiblePart && glm::length(visiblePart->position() - centre) > 0.2f &&
           actualTime < TimeInRoutine) {
        const Vec3 dir = glm::normalize(centre - visiblePart->position());
        visiblePart->SetPosition(visiblePart->position() + dir * tubeSpeed * platform::Time::deltaTime());
        actualTime += platform::Time::deltaTime();
        co_await platform::NextFrame{};
    }

    OnStartHatchTransition.Raise();
    if (player) player->BallMovement()->SetMovingThroughPipes();
    const Vec3 from = visiblePart ? visiblePart->position() : centre;
    // Measured from where the jelly stopped, not from the hatch's centre. A drop of 7 at speed 7
    // comes within 0.2 after about 6.8 / 7 = 0.97 seconds, just inside the time limit, so a larger
    // offset or a lower speed would cut the sinking short.
    exitPos = from + Vec3(0, -1, 0) * offsetExitPos;
    actualTime = 0.f;

    // Sink straight down through the floor.
    while (visiblePart && glm::length(visiblePart->position() - exitPos) > 0.2f &&
           actualTime < TimeInRoutine) {
        const Vec3 dir = glm::normalize(exitPos - visiblePart->position());
        visiblePart->SetPosition(visiblePart->position() + dir * tubeSpeed * platform::Time::deltaTime());
        actualTime += platform::Time::deltaTime();
        co_await platform::NextFrame{};
    }

    // The ball may have been destroyed during the frames waited above, so the reference is tested
    // again; in that case the stage is not ended here.
    if (!player) co_return;
    BallMovement* b = player->BallMovement();
    if (!b) co_return;
    // The body goes to the computed exit point even if the jelly ran out of time before reaching
    // it.
    b->transform()->SetPosition(exitPos);
    b->EndMovingThroughPipes();
    const JellyShaper* shaper = player->JellyShaper();
    b->ParentVisual(true, shaper ? shaper->CurrentShape() : JellyShapeType::Sphere);
    OnEndHatchTransition.Raise();
    if (Stage* stage = GameplayManager::CurrentStage()) stage->StageEnded();
}

}  // namespace Gloopa
