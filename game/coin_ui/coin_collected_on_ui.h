#pragma once
// The coin-gain display: "+" and a number that pops up ("punch") when the ball
// takes a coin, and that the level end shows ("active") and hides
// ("inactive") with the level's total. It also carries a self-contained
// end-of-level sequence (flying coins, the gain counting down, the counter
// counting up) that authored events can start.
#include "platform/core/component.h"
#include "platform/core/subscription.h"

namespace platform {
class Animator;
class ParticleSystem;
class TextLabel;
}  // namespace platform

namespace Gloopa::CoinUI {

class CurrencyHUD;

class CoinCollectedOnUI : public platform::Component {
  public:
    /// The part that pops up on a pickup; off until the first one.
    platform::Ref<platform::SceneObject> holder;
    platform::Ref<platform::TextLabel> valueText;
    platform::Ref<platform::ParticleSystem> flyingCoins;
    bool initialized = false;
    /// The animator on this object (taken at initialisation).
    platform::Ref<platform::Animator> anim;
    /// The first active counter of the loaded scenes (found at initialisation).
    platform::Ref<CurrencyHUD> currencyHud;

    /// On the first call only: animator, pickup subscription, holder off,
    /// counter lookup.
    void Initialize();
    /// A pickup: holder on, "punch", "+value".
    void ShowWithAnimation(int value);
    /// "active", "+value"; leaves the holder as it is.
    void Show(int value);
    /// "inactive".
    void Hide();
    /// Switches the holder on; called by the "active" animation as it starts,
    /// so the level total shows even when no coin was picked up.
    void ShowHolder();
    /// Stops this display's routines and runs the flying-coins sequence.
    void ShowEndLevelFlyingCoins(int value, float time);

    void Awake() override;
    void OnDestroy() override;

  private:
    platform::Routine ShowFlyingCoins(int value, float time);
    platform::Routine AnimationRoutine(int from, int to, float time);
    platform::Subscription sub_;
};

}  // namespace Gloopa::CoinUI
