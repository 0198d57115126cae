/*
 * Finds its tube once on creation, then on each touch filters by tag and shape before handing the
 * ball and this trigger's position to the tube's Enter.
 */
#include "game/machines/jelly_machine_tube_enter.h"

#include "game/ball/ball_movement.h"
#include "game/ball/jelly_shaper.h"
#include "game/machines/jelly_machine_tube.h"
#include "platform/core/reflect.h"

namespace Gloopa {

GLOOPA_COMPONENT(JellyMachineTubeEnter, "JellyMachineTubeEnter") {}

void JellyMachineTubeEnter::Awake() { tube.Reset(GetComponentInParent<JellyMachineTube>()); }

void JellyMachineTubeEnter::OnTriggerEnter(platform::Component* other) {
    JellyMachineTube* t = tube.Get();
    if (!t || !other || !other->gameObject()->CompareTag("Player")) return;
    BallMovement* instance = BallMovement::Instance();
    const JellyShaper* shaper = instance ? instance->GetJellyShaper() : nullptr;
    // The shape is read from the shared ball instance, while the ball passed on is the component
    // found on the touching object.
    if (!shaper || t->EnterShape() != shaper->CurrentShape()) return;
    BallMovement* ball = other->GetComponent<BallMovement>();
    if (!ball) return;
    t->Enter(ball, transform()->position());
}

}  // namespace Gloopa
