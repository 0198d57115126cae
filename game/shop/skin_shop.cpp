#include "game/shop/skin_shop.h"

#include <algorithm>

#include "game/progress/currency_manager.h"
#include "game/progress/stored_value.h"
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

namespace {

std::string Joined(const std::vector<std::string>& ids) {
    std::string out;
    for (const std::string& id : ids) out += (out.empty() ? "" : ",") + id;
    return out;
}

// The skin keys are read on every ownership check and every time a ball is
// dressed, so an odd value is warned of once a run (per value), not on each
// read. It stays in the store: a save from a build with other skins, or a
// shop file that failed to load, must not cost the player a bought or worn
// skin once a build that sells it runs again.
bool FirstWarningOf(std::string& warnedOf, const std::string& stored) {
    if (stored == warnedOf) return false;
    warnedOf = stored;
    return true;
}

/// Ids in the stored list that this catalog does not sell are ignored.
void WarnOfIdsNotOnSale(const SkinCatalog& catalog, const std::vector<std::string>& owned) {
    std::vector<std::string> onSale, notOnSale;
    for (const std::string& id : owned) (catalog.Find(id) ? onSale : notOnSale).push_back(id);
    if (notOnSale.empty()) return;
    static std::string warnedOf;
    const std::string stored = PreferenceStore::GetString(SkinShop::kOwnedKey, "");
    if (!FirstWarningOf(warnedOf, stored)) return;
    StoredValue::Warn(
        SkinShop::kOwnedKey, StoredValue::Quoted(stored),
        "names skins not on sale (" + StoredValue::Quoted(Joined(notOnSale)) + ", kept in the store)",
        StoredValue::Quoted(Joined(onSale)));
}

}  // namespace

bool SkinShop::IsOwned(const SkinCatalog& catalog, const std::string& id) {
    const Skin* s = catalog.Find(id);
    if (!s) return false;
    if (s->price == 0) return true;
    const std::vector<std::string> owned = OwnedIds();
    WarnOfIdsNotOnSale(catalog, owned);
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

const Skin& SkinShop::Equipped(const SkinCatalog& catalog) {
    if (!PreferenceStore::HasKey(kEquippedKey)) return catalog.Default();
    const std::string id = PreferenceStore::GetString(kEquippedKey, "");
    const Skin* s = catalog.Find(id);
    if (s && IsOwned(catalog, id)) return *s;
    static std::string warnedOf;
    if (FirstWarningOf(warnedOf, id))
        StoredValue::Warn(
            kEquippedKey, StoredValue::Quoted(id),
            std::string(s ? "is not an owned skin" : "is not a skin on sale") + " (kept in the store)",
            StoredValue::Quoted(catalog.Default().id));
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
    // The manager takes the new balance and tells the counter; the store
    // already holds it, so nothing is written again.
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
