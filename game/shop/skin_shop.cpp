#include "game/shop/skin_shop.h"

#include <algorithm>

#include "game/progress/currency_manager.h"
#include "game/shop/skin_catalog.h"
#include "platform/core/prefs.h"
#include "platform/core/prefs_transaction.h"

namespace Gloopa::Shop {

using platform::PreferenceStore;

std::vector<std::string> SkinShop::OwnedIds() {
    std::vector<std::string> out;
    const std::string stored = PreferenceStore::GetString(kOwnedKey, "");
    size_t from = 0;
    while (from <= stored.size()) {
        size_t comma = stored.find(',', from);
        if (comma == std::string::npos) comma = stored.size();
        if (comma > from) out.push_back(stored.substr(from, comma - from));
        from = comma + 1;
    }
    return out;
}

bool SkinShop::IsOwned(const SkinCatalog& catalog, const std::string& id) {
    const Skin* s = catalog.Find(id);
    if (!s) return false;
    if (s->price == 0) return true;
    const std::vector<std::string> owned = OwnedIds();
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

const Skin& SkinShop::Equipped(const SkinCatalog& catalog) {
    const std::string id = PreferenceStore::GetString(kEquippedKey, "");
    if (const Skin* s = catalog.Find(id); s && IsOwned(catalog, id)) return *s;
    return catalog.Default();
}

int SkinShop::Missing(const SkinCatalog& catalog, const std::string& id) {
    const Skin* s = catalog.Find(id);
    if (!s) return 0;
    return std::max(0, s->price - CurrencyManager::Currency());
}

BuyResult SkinShop::Buy(const SkinCatalog& catalog, const std::string& id) {
    const Skin* s = catalog.Find(id);
    if (!s) return BuyResult::UnknownSkin;
    if (IsOwned(catalog, id)) return BuyResult::AlreadyOwned;
    // The balance lives in the level's currency manager; without one there is
    // nothing to pay with.
    if (!CurrencyManager::Instance()) return BuyResult::NoWallet;
    const int balance = CurrencyManager::Currency();
    if (balance < s->price) return BuyResult::TooFewCoins;
    const int after = balance - s->price;
    {
        platform::PrefsTransaction purchase;
        PreferenceStore::SetInt(CurrencyManager::kKey, after);
        std::string owned = PreferenceStore::GetString(kOwnedKey, "");
        PreferenceStore::SetString(kOwnedKey, owned.empty() ? id : owned + "," + id);
        PreferenceStore::SetString(kEquippedKey, id);
    }
    // The manager takes the new balance and tells the counter (it writes the
    // same value to the store again).
    CurrencyManager::SetCurrency(after);
    OnSkinBought.Raise(s->price, id);
    OnSkinEquipped.Raise(id);
    return BuyResult::Bought;
}

bool SkinShop::Equip(const SkinCatalog& catalog, const std::string& id) {
    if (!IsOwned(catalog, id)) return false;
    PreferenceStore::SetString(kEquippedKey, id);
    OnSkinEquipped.Raise(id);
    return true;
}

}  // namespace Gloopa::Shop
