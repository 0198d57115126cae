/*
 * Turns ball bounces into particle effects: each bounce event goes through the landing filter, and
 * those accepted play the bounce effect. The fanfare uses the same helper but is not tied to an
 * event here.
 */
#include "game/stage/hazards/level_vfx.h"

#include "game/ball/ball_movement.h"
#include "platform/anim/particle_system.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"

namespace Gloopa {

GLOOPA_COMPONENT(LevelVFX, "LevelVFX") {
    t.Field("endStageFanfare", &LevelVFX::endStageFanfare);
    t.Field("ballBounceFX", &LevelVFX::ballBounceFX);
    t.Method("PlayEndgameFanfare", &LevelVFX::PlayEndgameFanfare);
}

namespace {
// Moves the effect to the ball before playing it, so one particle system serves all landings.
// Without an effect or a ball nothing plays.
void PlayAtBall(platform::ParticleSystem* fx) {
    BallMovement* ball = BallMovement::Instance();
    if (!fx || !ball) return;
    fx->transform()->SetPosition(ball->transform()->position());
    fx->Play();
}
}  // namespace

void LevelVFX::Awake() { sub_ = BallMovement::OnBallBounce.Subscribe(this, &LevelVFX::OnBounce); }

void LevelVFX::OnBounce(platform::Vec3 position) {
    if (landing_.NewLanding(platform::Time::time())) PlayBounceFX(position);
}

void LevelVFX::OnDestroy() { sub_.Reset(); }

void LevelVFX::PlayBounceFX(platform::Vec3) { PlayAtBall(ballBounceFX.Get()); }
void LevelVFX::PlayEndgameFanfare() { PlayAtBall(endStageFanfare.Get()); }

}  // namespace Gloopa
