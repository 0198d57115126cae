#pragma once
// The shop's rules and what it keeps in the preference store: which skins the
// player owns ("ShopOwnedSkins", ids separated by commas) and which one the
// ball wears ("ShopEquippedSkin"). Free skins are owned without being bought.
// A purchase takes the coins and records the ownership (and wears the skin) in
// one store commit, so a kill at any moment leaves both or neither; only then
// does the balance's update event go out (the coin counter counts down) and
// the spend is announced for the analytics report.
#include <string>
#include <vector>

#include "platform/core/event.h"

namespace Gloopa::Shop {

class SkinCatalog;
struct Skin;

enum class BuyResult { Bought, TooFewCoins, AlreadyOwned, UnknownSkin, NoWallet };

class SkinShop {
  public:
    static constexpr const char* kOwnedKey = "ShopOwnedSkins";
    static constexpr const char* kEquippedKey = "ShopEquippedSkin";

    /// A skin was bought: its price and id (the analytics spend report hears it).
    static inline platform::Event<int, std::string> OnSkinBought{"SkinShop.OnSkinBought"};
    /// The ball's skin changed (bought or picked in the shop): the skin's id.
    static inline platform::Event<std::string> OnSkinEquipped{"SkinShop.OnSkinEquipped"};

    static bool IsOwned(const SkinCatalog& catalog, const std::string& id);
    /// The skin the ball wears: the stored one when it is still on sale and
    /// owned, else the free default.
    static const Skin& Equipped(const SkinCatalog& catalog);
    /// Coins still missing to buy `id` with the current balance (0 when enough).
    static int Missing(const SkinCatalog& catalog, const std::string& id);

    /// Buys and wears `id` when it is for sale, not owned and affordable;
    /// anything else changes nothing.
    static BuyResult Buy(const SkinCatalog& catalog, const std::string& id);
    /// Wears an owned skin; false (and nothing changes) for any other.
    static bool Equip(const SkinCatalog& catalog, const std::string& id);

    /// The stored list of bought ids, in the order bought.
    static std::vector<std::string> OwnedIds();
};

}  // namespace Gloopa::Shop
