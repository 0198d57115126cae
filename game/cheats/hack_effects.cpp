#include "game/cheats/hack_effects.h"

#include "game/interface/canvas_manager.h"
#include "game/progress/currency_manager.h"
#include "game/progress/game_manager.h"
#include "platform/core/prefs.h"
#include "platform/core/reflect.h"

namespace Gloopa {

GLOOPA_COMPONENT(HackEffects, "HackEffects") { t.Field("currencyAmount", &HackEffects::currencyAmount); }

void HackEffects::Awake() {
    if (sub_) return;
    sub_ = HackerHelper::OnMustHack.Subscribe(this, &HackEffects::Apply);
}

void HackEffects::OnDestroy() { sub_.Reset(); }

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
