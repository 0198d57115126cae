#include "game/cheats/hack_effects.h"

#include "game/interface/canvas_manager.h"
#include "game/progress/currency_manager.h"
#include "game/progress/game_manager.h"
#include "platform/core/prefs.h"
#include "platform/core/reflect.h"

namespace Gloopa {

GLOOPA_COMPONENT(HackEffects, "HackEffects") { t.Field("currencyAmount", &HackEffects::currencyAmount); }

void HackEffects::Awake() {
    if (subscribed_) return;
    HackerHelper::OnMustHack.Add(this, &HackEffects::Apply);
    subscribed_ = true;
}

void HackEffects::OnDestroy() {
    if (subscribed_) HackerHelper::OnMustHack.Remove(this, &HackEffects::Apply);
    subscribed_ = false;
}

void HackEffects::Apply(Hack hack) {
    switch (hack) {
        case Hack::MoreCurrency:
            CurrencyManager::SetCurrency(CurrencyManager::Currency() + currencyAmount);
            break;
        case Hack::SkipLevel:
        case Hack::Win:
            GameManager::LoadLevel(0, false);
            break;
        case Hack::Lose:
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
