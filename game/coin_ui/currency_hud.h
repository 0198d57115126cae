#pragma once
// The coin counter: a label with the balance that counts from the old to the
// new value whenever the balance changes (animated while the counter's object
// is switched on, set at once while it is off).
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/subscription.h"

namespace platform {
class TextLabel;
}

namespace Gloopa::CoinUI {

class CurrencyHUD : public platform::Component {
  public:
    platform::Ref<platform::TextLabel> currencyText;
    /// Seconds a count started by a balance change takes.
    float animationTime = 1.f;
    /// Whether the counter follows balance changes by itself.
    bool autoUpdate = true;
    bool initialized = false;

    /// On the first call only: follows CurrencyManager::OnCurrencyUpdate.
    void Initialize();
    bool IsAutoUpdated() const { return autoUpdate; }
    void SetAnimationTime(float time) { animationTime = time; }
    /// Counts from `from` to `to` over `time` seconds when the counter's own
    /// object is on (restarting any count under way), else shows `to` at once.
    void AnimateChange(int from, int to, float time);

    /// The number shown steps to a new value while a count runs (once a frame at most).
    static inline platform::Event<int> OnCountStep{"CoinUI.CurrencyHUD.OnCountStep"};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void CurrencyChanged(int oldValue, int newValue);
    platform::Routine AnimationRoutine(int from, int to, float time);
    platform::Subscription sub_;
};

}  // namespace Gloopa::CoinUI
