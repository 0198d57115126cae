#pragma once
// The level's particle effects that follow the ball: a puff at every landing
// and a fanfare that authored content may fire at the end.
#include "game/ball/landing_filter.h"
#include "platform/core/component.h"
#include "platform/core/subscription.h"

namespace platform {
class ParticleSystem;
}

namespace Gloopa {

class LevelVFX : public platform::Component {
  public:
    platform::Ref<platform::ParticleSystem> endStageFanfare;
    platform::Ref<platform::ParticleSystem> ballBounceFX;

    void Awake() override;
    void OnDestroy() override;

    /// Plays the bounce effect where the ball is now (not where the event says).
    void PlayBounceFX(platform::Vec3 position);
    /// Plays the fanfare where the ball is now.
    void PlayEndgameFanfare();

  private:
    void OnBounce(platform::Vec3 position);
    platform::Subscription sub_;
    LandingFilter landing_;
};

}  // namespace Gloopa
