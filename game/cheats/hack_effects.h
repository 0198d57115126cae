#pragma once
// What the cheat keys do: listens to HackerHelper::OnMustHack and acts on the
// level being played. MoreCurrency adds currencyAmount coins through the coin
// balance (or straight to the store where no scene holds one); Win ends the
// level as reaching the end stage does (victory sequence, coins, next button);
// Lose kills the ball as a spike does (retry screen); SkipLevel goes on to the
// next level; StartTutorial forgets that the swerve tutorial was shown and
// restarts the level so it shows again. On a level already won or lost, Win
// and Lose do nothing; outside a level Win goes on and Lose restarts. The
// game has no lives, so MoreLives has nothing to give. In a level of a
// chapter flow only MoreCurrency acts here; the flow's cheats do the rest.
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
