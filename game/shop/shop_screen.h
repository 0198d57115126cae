#pragma once
// The skin shop, opened from the start screen's SHOP button: a bouncing
// preview of the picked skin, a grid of every skin on sale (price, owned or
// worn), one action button (BUY with the price, EQUIP, or EQUIPPED) and BACK.
// Too few coins shake the action button and say how many are missing. The
// start screen is hidden while the shop is open and comes back on BACK.
// Buttons are named for the bot and for tests: "ShopButton" (on the start
// screen), "SkinCard_<id>", "ShopBuyButton", "ShopBackButton".
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/subscription.h"

namespace platform {
class Button;
class Image;
class TextLabel;
}  // namespace platform

namespace Gloopa::Shop {

class SkinCatalog;
class SkinPreview;

class ShopScreen : public platform::Component {
  public:
    /// The start screen, hidden while the shop is open.
    platform::Ref<platform::SceneObject> startScreen;
    /// The start screen's SHOP button.
    platform::Ref<platform::Button> openButton;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Open();
    void Close();
    bool IsOpen() const;
    /// Picks a skin: the preview wears it and the action button offers it.
    void Select(const std::string& id);
    /// The action button: buy, equip, or nothing for the skin worn.
    void Act();
    const std::string& selected() const { return selected_; }
    /// Coins shown as missing after the latest refused purchase (0: none shown).
    int shownMissing() const { return shownMissing_; }

  private:
    struct Card {
        std::string id;
        platform::Ref<platform::Button> button;
        platform::Ref<platform::Image> frame;
        platform::Ref<platform::TextLabel> state;
        platform::Ref<platform::Image> coin;
    };
    void Build();
    void Refresh();
    platform::Ref<platform::SceneObject> panel_;
    platform::Ref<SkinPreview> preview_;
    platform::Ref<platform::TextLabel> skinName_;
    platform::Ref<platform::Button> action_;
    platform::Ref<platform::TextLabel> missing_;
    std::vector<Card> cards_;
    std::string selected_;
    int shownMissing_ = 0;
    float shakeLeft_ = 0.f;
    float missingLeft_ = 0.f;
    platform::Vec2 actionHome_{0};
    bool reopenStart_ = false;
    platform::Subscription currencySub_;
};

}  // namespace Gloopa::Shop
