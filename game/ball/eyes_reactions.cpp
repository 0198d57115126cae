#include "game/ball/eyes_reactions.h"

#include "game/ball/ball_movement.h"
#include "platform/anim/animator.h"
#include "platform/core/reflect.h"

namespace Gloopa {

GLOOPA_COMPONENT(EyesReactions, "EyesReactions") {}

void EyesReactions::Start() {
    anim.Reset(GetComponent<platform::Animator>());
    BallMovement::OnBallHitSpike.Add(this, &EyesReactions::BallDeath);
    BallMovement::OnBallBounce.Add(this, &EyesReactions::BallBounce);
    BallMovement::OnBallMove.Add(this, &EyesReactions::BallMove);
    subscribed_ = true;
}

void EyesReactions::OnDestroy() {
    if (!subscribed_) return;
    BallMovement::OnBallHitSpike.Remove(this, &EyesReactions::BallDeath);
    BallMovement::OnBallBounce.Remove(this, &EyesReactions::BallBounce);
    BallMovement::OnBallMove.Remove(this, &EyesReactions::BallMove);
    subscribed_ = false;
}

void EyesReactions::BallDeath(platform::Vec3) {
    if (auto* a = anim.Get()) a->SetTrigger("Dead");
}

void EyesReactions::BallBounce(platform::Vec3) {
    if (auto* a = anim.Get()) a->SetTrigger("Blink");
}

void EyesReactions::BallMove(float) {}

}  // namespace Gloopa
