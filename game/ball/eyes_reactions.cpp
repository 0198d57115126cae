/*
 * Turns ball events into triggers on the eyes' animator: a spike hit sets Dead and a bounce sets
 * Blink. Start takes the animator before it subscribes, and OnDestroy drops the subscriptions.
 */
#include "game/ball/eyes_reactions.h"

#include "game/ball/ball_movement.h"
#include "platform/anim/animator.h"
#include "platform/core/reflect.h"

namespace Gloopa {

GLOOPA_COMPONENT(EyesReactions, "EyesReactions") {}

void EyesReactions::Start() {
    anim.Reset(GetComponent<platform::Animator>());
    subs_.push_back(BallMovement::OnBallHitSpike.Subscribe(this, &EyesReactions::BallDeath));
    subs_.push_back(BallMovement::OnBallBounce.Subscribe(this, &EyesReactions::BallBounce));
    subs_.push_back(BallMovement::OnBallMove.Subscribe(this, &EyesReactions::BallMove));
}

void EyesReactions::OnDestroy() { subs_.clear(); }

void EyesReactions::BallDeath(platform::Vec3) {
    // Without an animator on this object the event passes with no effect.
    if (auto* a = anim.Get()) a->SetTrigger("Dead");
}

void EyesReactions::BallBounce(platform::Vec3) {
    if (auto* a = anim.Get()) a->SetTrigger("Blink");
}

void EyesReactions::BallMove(float) {}

}  // namespace Gloopa
