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
    platform::PreferenceStore::SetInt(kKey, v);
}

void CurrencyManager::Awake() {
    currency =
        platform::PreferenceStore::HasKey(kKey) ? platform::PreferenceStore::GetInt(kKey) : startingCurrency;
}

void CurrencyManager::Start() { SetCurrency(currency); }

void CurrencyManager::OnDestroy() {
    // The cached manager still counts while its own destruction runs: it holds
    // the balance every write went to, and another manager's copy may be stale.
    // With no manager cached or left (a scene change destroys the outgoing one
    // before the next exists), this one's balance is the player's.
    CurrencyManager* m = instance.GetEvenIfDying();
    if (!m) m = Instance();
    if (!m) m = this;
    platform::PreferenceStore::SetInt(kKey, m->currency);
}

}  // namespace Gloopa
