#pragma once
// What the cheat keys do, for developer scenes: listens to
// HackerHelper::OnMustHack and acts on the level flow. MoreCurrency adds
// currencyAmount coins; SkipLevel and Win go on to the next level; Lose
// restarts the level; StartTutorial forgets that the swerve tutorial was shown
// and restarts the level so it shows again. The game has no lives, so
// MoreLives has nothing to give. Placed only by the developer templates.
#include "game/cheats/hacker_helper.h"
#include "platform/core/component.h"
#include "platform/core/subscription.h"

namespace Gloopa {

class HackEffects : public platform::Component {
  public:
    /// Coins added by MoreCurrency.
    int currencyAmount = 100;

    void Awake() override;
    void OnDestroy() override;
    /// Carries out one cheat.
    void Apply(Hack hack);

  private:
    platform::Subscription sub_;
};

}  // namespace Gloopa
