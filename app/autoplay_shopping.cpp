// The bot's visit to the skin shop (--autoplay --shop): from the start screen
// it taps SHOP, picks the cheapest skin it does not own and can pay for, taps
// its card, BUY (a purchase also puts the skin on), checks the skin is worn,
// and taps BACK; then the usual start-screen tap begins the level. With
// nothing affordable it goes straight back. Everything goes through taps on
// the buttons' screen rects; the scene is only read to decide.
#include "app/autoplay_bot.h"
#include "game/progress/currency_manager.h"
#include "game/shop/shop_screen.h"
#include "game/shop/skin_catalog.h"
#include "game/shop/skin_shop.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"

namespace gloopa_app {

namespace {

using Gloopa::Shop::SkinCatalog;
using Gloopa::Shop::SkinShop;

platform::Button* Pressable(platform::World& w, const std::string& name) {
    platform::SceneObject* o = w.Find(name);
    if (!o || !o->activeInHierarchy()) return nullptr;
    auto* b = o->GetComponent<platform::Button>();
    return b && b->IsInteractable() ? b : nullptr;
}

/// The cheapest skin on sale that is not owned and that `coins` pay for ("" for none).
std::string CheapestAffordable(const SkinCatalog& catalog, int coins) {
    const Gloopa::Shop::Skin* best = nullptr;
    for (const Gloopa::Shop::Skin& s : catalog.skins())
        if (!SkinShop::IsOwned(catalog, s.id) && s.price <= coins && (!best || s.price < best->price))
            best = &s;
    return best ? best->id : "";
}

}  // namespace

AutoplayBot::Tap AutoplayBot::Shop() {
    auto* screen = world_.FindObjectOfType<Gloopa::Shop::ShopScreen>();
    if (!screen) return Tap::NotThere;  // not in a level with a shop (yet)
    if (!screen->IsOpen()) return TryTap(Pressable(world_, "ShopButton"));

    const SkinCatalog& catalog = SkinCatalog::Shipped();
    if (shopTarget_.empty()) {
        shopTarget_ = CheapestAffordable(catalog, Gloopa::CurrencyManager::Currency());
        platform::Log::Info(shopTarget_.empty() ? std::string("Autoplay shop: no skin to buy")
                                                : "Autoplay shop: buying '" + shopTarget_ + "'");
        if (shopTarget_.empty()) shopTarget_ = "-";  // decided: nothing
    }
    const bool wearing = SkinShop::Equipped(catalog).id == shopTarget_;
    if (shopTarget_ == "-" || wearing) {
        const Tap t = TryTap(Pressable(world_, "ShopBackButton"));
        // Pressed: its release next frame clicks BACK, and the visit is over.
        if (t == Tap::Took && tapReleaseIn_ >= 0) shopDone_ = true;
        return t == Tap::NotThere ? Tap::Waiting : t;
    }
    if (screen->selected() != shopTarget_) {
        const Tap t = TryTap(Pressable(world_, "SkinCard_" + shopTarget_));
        return t == Tap::NotThere ? Tap::Waiting : t;
    }
    // BUY refused more than once (the balance changed under the bot): give up.
    if (shopBuyTaps_ >= 2) {
        shopTarget_ = "-";
        return Tap::Waiting;
    }
    const Tap t = TryTap(Pressable(world_, "ShopBuyButton"));
    if (t == Tap::Took && tapReleaseIn_ >= 0) ++shopBuyTaps_;
    return t == Tap::NotThere ? Tap::Waiting : t;
}

}  // namespace gloopa_app
