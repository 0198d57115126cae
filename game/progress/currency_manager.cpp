#include "game/progress/currency_manager.h"

#include <climits>

#include "game/progress/stored_value.h"
#include "platform/core/prefs.h"
#include "platform/core/reflect.h"
#include "platform/core/saturating.h"

namespace Gloopa {

using platform::PreferenceStore;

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
    // Written at once: coins credited at the end of a level must survive the
    // process being killed before the next scene. An unchanged balance is
    // not written again.
    if (!PreferenceStore::HasKey(kKey) || PreferenceStore::GetInt(kKey) != v)
        PreferenceStore::SetInt(kKey, v);
}

void CurrencyManager::AddCurrency(int coins) { SetCurrency(platform::SaturatingAdd(Currency(), coins)); }

void CurrencyManager::Awake() {
    if (!PreferenceStore::HasKey(kKey)) {
        currency = startingCurrency;
        return;
    }
    const int stored = PreferenceStore::GetInt(kKey);
    currency = StoredValue::Clamp(kKey, stored, 0, INT_MAX, "is not a coin balance");
    if (currency != stored) PreferenceStore::SetInt(kKey, currency);  // warned once, then saved so
}

void CurrencyManager::Start() { SetCurrency(currency); }

}  // namespace Gloopa
