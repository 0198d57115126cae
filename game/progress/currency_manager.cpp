#include "game/progress/currency_manager.h"

#include "platform/core/prefs.h"
#include "platform/core/reflect.h"

namespace Gloopa {

GLOOPA_COMPONENT(CurrencyManager, "CurrencyManager") {
    t.Field("startingCurrency", &CurrencyManager::startingCurrency);
    t.Field("currency", &CurrencyManager::currency);
}

int CurrencyManager::Currency() {
    CurrencyManager* m = Instance();
    return m ? m->currency : 0;
}

void CurrencyManager::SetCurrency(int v) {
    CurrencyManager* m = Instance();
    if (!m) return;
    OnCurrencyUpdate.Raise(m->currency, v);
    m->currency = v;
    // Written at once as well as on destruction: coins credited at the end of
    // a level must survive the process being killed before the next scene.
    platform::PlayerPrefs::SetInt(kKey, v);
}

void CurrencyManager::Awake() {
    currency = platform::PlayerPrefs::HasKey(kKey) ? platform::PlayerPrefs::GetInt(kKey) : startingCurrency;
}

void CurrencyManager::Start() { SetCurrency(currency); }

void CurrencyManager::OnDestroy() {
    // Instance() skips this manager once its destruction is under way, so the
    // lookup may find the next scene's manager or none; either way the store
    // must end with the balance the player has.
    if (CurrencyManager* m = Instance()) platform::PlayerPrefs::SetInt(kKey, m->currency);
    else platform::PlayerPrefs::SetInt(kKey, currency);
}

}  // namespace Gloopa
