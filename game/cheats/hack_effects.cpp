#include "game/cheats/hack_effects.h"

#include "game/ball/ball_movement.h"
#include "game/interface/canvas_manager.h"
#include "game/progress/currency_manager.h"
#include "game/progress/game_manager.h"
#include "game/stage/gameplay_manager.h"
#include "platform/core/prefs.h"
#include "platform/core/reflect.h"
#include "platform/core/saturating.h"

namespace Gloopa {

GLOOPA_COMPONENT(HackEffects, "HackEffects") { t.Field("currencyAmount", &HackEffects::currencyAmount); }

void HackEffects::Awake() {
    if (sub_) return;
    sub_ = HackerHelper::OnMustHack.Subscribe(this, &HackEffects::Apply);
}

void HackEffects::OnDestroy() { sub_.Reset(); }

void HackEffects::Apply(Hack hack) {
    GameplayManager* level = GameplayManager::Instance();
    const bool playing = level && !GameplayManager::LevelEnded();
    switch (hack) {
        case Hack::MoreCurrency:
            if (CurrencyManager::Instance()) {
                CurrencyManager::AddCurrency(currencyAmount);
            } else {
                // No balance in this scene: the saved one grows all the same.
                platform::PreferenceStore::SetInt(
                    CurrencyManager::kKey,
                    platform::SaturatingAdd(platform::PreferenceStore::GetInt(CurrencyManager::kKey),
                                            currencyAmount));
            }
            break;
        case Hack::Win:
            // A level being played ends as if the ball had reached the end
            // stage: victory, coins, next button.
            if (playing) {
                level->EndLevel();
                break;
            }
            GameManager::LoadLevel(0, false);
            break;
        case Hack::SkipLevel:
            GameManager::LoadLevel(0, false);
            break;
        case Hack::Lose:
            // The ball dies as on a spike: frozen, then the retry screen.
            if (BallMovement* ball = BallMovement::Instance(); playing && ball) {
                ball->HitSpike();
                break;
            }
            GameManager::RestartLevel();
            break;
        case Hack::StartTutorial:
            platform::PreferenceStore::DeleteKey(CanvasManager::kTutorialKey);
            GameManager::RestartLevel();
            break;
        case Hack::MoreLives:
            break;
    }
}

}  // namespace Gloopa
