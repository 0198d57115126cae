#pragma once
// The level's UI canvas: the start screen (first level of a launch only), the
// retry screen after a spike, the next-level screen with its victory sequence
// (banner, "+N", coins flying into the counter, the balance counting up, then
// the next button), the in-play level label and the tutorial hint that stays
// until the player has swerved enough once ("TutorialShown"). Once the banner
// has shown, a tap skips the coin flight to the next button (the coins are
// paid once either way). A tap that lands on no button closes the start
// screen (a tap on SOUND only switches the sound), and Space or Enter presses
// the screen's main button (start, retry, next). The level label shows the
// number of the level being played (GameManager::ShownLevelNumber).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/subscription.h"

namespace platform {
class Button;
class ParticleSystem;
class TextLabel;
}  // namespace platform

namespace Gloopa {

namespace CoinUI {
class CurrencyHUD;
class CoinCollectedOnUI;
}  // namespace CoinUI

class CanvasManager : public platform::Component {
  public:
    CanvasManager();

    platform::Ref<platform::SceneObject> startScreen;
    platform::Ref<platform::SceneObject> retryScreen;
    platform::Ref<platform::SceneObject> nextLevelScreen;
    platform::Ref<platform::SceneObject> victoryBanner;
    platform::Ref<platform::SceneObject> levelLabelObj;
    platform::Ref<platform::TextLabel> levelLabel1;
    platform::Ref<platform::TextLabel> levelLabel2;
    platform::Ref<platform::SceneObject> tutorialObj;
    platform::Ref<CoinUI::CurrencyHUD> currencyHud;
    platform::Ref<CoinUI::CoinCollectedOnUI> collectedOnUI;
    platform::Ref<platform::ParticleSystem> flyingCoins;
    platform::Ref<platform::Button> startScreenButton;
    platform::Ref<platform::Button> retryButton;
    platform::Ref<platform::Button> nextLevelButton;
    /// Seconds the banner shows before the coins fly.
    float victoryBannerTime = 1.5f;
    /// Length of the coin flight; raised to 0.5 on creation when below.
    float coinFlyTime = 3.5f;
    /// Running sum of |swerve| while the tutorial is pending.
    float moveAmountForTutorial = 0.f;

    /// Raised each time the start screen is closed (also the automatic close).
    static inline platform::Event<> OnStartScreenClosed{"CanvasManager.OnStartScreenClosed"};

    /// Preference key of the tutorial state (0/absent pending, 1 completed).
    static constexpr const char* kTutorialKey = "TutorialShown";
    /// Swerve total that completes the tutorial.
    static constexpr float kTutorialMoveAmount = 500.f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Handlers, public so that inspector events and tests can call them.
    void DeactivateStartScreen();
    void ActivateRetryScreen();
    void ActivateNextLevelScreen(int currencyCollected);
    void CheckForTutorial(float strength);
    void RetryButtonPress();
    void NextLevelButtonPress();
    /// Ends a running victory sequence at once: coins credited, next button up.
    void SkipVictory();

  private:
    void VictoryStep1(int currencyCollected);
    void VictoryStep3(int currencyCollected);
    void VictoryStep4();
    void CreditCoins(int currencyCollected, float countTime);
    std::vector<platform::Subscription> subs_;
    platform::Subscription tutorialSub_;  // left once the tutorial has been seen
    bool victoryPending_ = false;
    bool coinsCredited_ = false;
    int victoryCoins_ = 0;
    bool bannerShown_ = false;     // the victory banner's time is over
    bool tapAfterBanner_ = false;  // a press began after it
};

}  // namespace Gloopa
