/*
 * Builds the skin shop panel in code, keeps it hidden until opened, and runs it. Picking a card
 * changes only the selection; the action button then equips or buys that skin through SkinShop,
 * and Refresh repaints cards, preview and button from the catalog, the equipped skin and the coin
 * balance. Build has to run first, since the other methods work on the widgets it stores. Update
 * runs the shake and message timers, and LateUpdate brings back the start screen after a close.
 */
#include "game/shop/shop_screen.h"

#include <algorithm>
#include <cmath>

#include "game/interface/ui_kit.h"
#include "game/progress/currency_manager.h"
#include "game/shop/skin_catalog.h"
#include "game/shop/skin_preview.h"
#include "game/shop/skin_shop.h"
#include "platform/core/reflect.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace Gloopa::Shop {

GLOOPA_COMPONENT(ShopScreen, "ShopScreen") {
    t.Field("startScreen", &ShopScreen::startScreen);
    t.Field("openButton", &ShopScreen::openButton);
    t.Method("Open", &ShopScreen::Open);
    t.Method("Close", &ShopScreen::Close);
}

namespace {

using platform::Vec2;
using UiKit::Hex;

constexpr int kColumns = 4;
constexpr float kShakeTime = 0.45f;
constexpr float kMissingTime = 1.8f;

const platform::Color kBuyColor = Hex(0xFFB627);
const platform::Color kEquipColor = Hex(0x36D46B);
const platform::Color kWornColor = Hex(0x7B6BB0);

}  // namespace

void ShopScreen::Awake() {
    Build();
    if (auto* b = openButton.Get()) b->onClick.AddListener(this, [this] { Open(); });
    // A balance that changes while the shop is open (a purchase) re-prices the cards.
    currencySub_ = CurrencyManager::OnCurrencyUpdate.Subscribe(this, [this](int, int) {
        // Changes made while the shop is closed can be skipped, because Open ends in a Refresh.
        if (IsOpen()) Refresh();
    });
}

void ShopScreen::OnDestroy() {
    currencySub_.Reset();
    // Reaches the button even if it is being destroyed too, so the listener, which captures this
    // screen, is still taken off.
    if (auto* b = openButton.GetEvenIfDying()) b->onClick.RemoveListener(this);
}

void ShopScreen::Build() {
    const SkinCatalog& catalog = SkinCatalog::Shipped();
    platform::RectTransform* panel = UiKit::Fill(transform(), "ShopPanel");
    UiKit::Paint(panel, Hex(0x2B1466, 0.96f), 0.f);  // opaque enough to keep taps off the level
    panel_.Reset(panel->gameObject());
    platform::Transform* p = panel->transform();

    auto* title = UiKit::Label(UiKit::Rect(p, "Title", {0.32f, 0.925f}, {0, 0}, {300, 90})->transform(),
                               "SKINS", 76, Hex(0xFFE14D));
    title->outlineColor = Hex(0x5A1E8C, 0.9f);

    // The stage: a lighter panel with the bouncing jelly and its name.
    platform::RectTransform* stage = UiKit::Rect(p, "PreviewStage", {0.5f, 0.74f}, {0, 0}, {480, 250});
    UiKit::Paint(stage, Hex(0x5B3BC4, 0.9f), 0.12f, false);
    platform::RectTransform* holder =
        UiKit::Rect(stage->transform(), "Preview", {0.32f, 0.5f}, {0, 0}, {150, 220});
    auto* preview = holder->gameObject()->AddComponent<SkinPreview>();
    preview->Build(104.f, true);
    preview_.Reset(preview);
    skinName_.Reset(UiKit::Label(
        UiKit::Rect(stage->transform(), "SkinName", {0.72f, 0.62f}, {0, 0}, {250, 70})->transform(), "", 44));

    action_.Reset(UiKit::MakeButton(stage->transform(), "ShopBuyButton", {0.72f, 0.3f}, {0, 0}, {230, 84},
                                    kBuyColor, "BUY", 40, [this] { Act(); }));
    // The rest position is saved because Update sets the shake as an offset from it; adding to the
    // current position would make the button drift.
    actionHome_ = action_->GetComponent<platform::RectTransform>()->anchoredPosition;
    platform::RectTransform* missing = UiKit::Rect(p, "ShopMissing", {0.5f, 0.585f}, {0, 0}, {480, 50});
    missing_.Reset(UiKit::Label(missing->transform(), "", 32, Hex(0xFF6B8B)));
    // The label's parent is what gets hidden; Act and Update reach it again through the label.
    missing->gameObject()->SetActive(false);

    // The grid of cards, four to a row, rows shrinking to fit many skins.
    const int count = static_cast<int>(catalog.skins().size());
    // Rounds up: 9 skins give (9 + 3) / 4 = 3 rows, and 8 give 2.
    const int rows = (count + kColumns - 1) / kColumns;
    const float cellW = 124.f;
    // Three rows would allow 140 each and are capped at 132; four rows get 105. The inner max
    // avoids dividing by zero for an empty catalog.
    const float cellH = std::min(132.f, 420.f / static_cast<float>(std::max(rows, 1)));
    // Works out to 528 - 480 = 48, so a first row 132 high has its centre at 48 - 66 = -18.
    const float top = 0.55f * 960.f - 480.f;  // offset of the first row's top from the centre
    for (int i = 0; i < count; ++i) {
        const Skin& s = catalog.skins()[static_cast<size_t>(i)];
        const int row = i / kColumns, col = i % kColumns;
        // Centres the columns on the panel: with cells 124 wide they sit at x = -186, -62, 62 and
        // 186.
        const Vec2 at((static_cast<float>(col) - (kColumns - 1) * 0.5f) * cellW,
                      top - (static_cast<float>(row) + 0.5f) * cellH);
        platform::RectTransform* card =
            UiKit::Rect(p, "SkinCard_" + s.id, {0.5f, 0.5f}, at, {cellW - 10, cellH - 10});
        Card c;
        c.id = s.id;
        c.frame.Reset(UiKit::Paint(card, Hex(0x442A8F), 0.18f));
        auto* button = card->gameObject()->AddComponent<platform::Button>();
        // The click handler captures its own copy of the id, so it does not depend on the loop's
        // variables.
        const std::string id = s.id;
        button->onClick.AddListener(button, [this, id] { Select(id); });
        c.button.Reset(button);
        platform::RectTransform* icon =
            UiKit::Rect(card->transform(), "Icon", {0.5f, 0.6f}, {0, 0}, {cellH * 0.5f, cellH * 0.5f});
        auto* iconPreview = icon->gameObject()->AddComponent<SkinPreview>();
        iconPreview->Build(cellH * 0.46f, false);
        iconPreview->Show(s);
        platform::RectTransform* stateRt =
            UiKit::Rect(card->transform(), "State", {0.5f, 0.15f}, {8, 0}, {cellW - 30, cellH * 0.26f});
        // Left empty here; Refresh writes the price or state, and Open triggers it before the
        // panel is used.
        c.state.Reset(UiKit::Label(stateRt->transform(), "", cellH * 0.2f));
        platform::RectTransform* coinRt =
            UiKit::Rect(card->transform(), "Coin", {0.5f, 0.15f}, {-36, 0}, {cellH * 0.2f, cellH * 0.2f});
        c.coin.Reset(UiKit::Paint(coinRt, Hex(0xFFD23F), 0.f, false));
        c.coin->sprite = platform::ImageSprite::Coin;
        cards_.push_back(std::move(c));
    }

    UiKit::MakeButton(p, "ShopBackButton", {0.5f, 0.06f}, {0, 0}, {280, 84}, Hex(0x7B4DFF), "BACK", 42,
                      [this] { Close(); });
    // Hidden through the panel object rather than this component's own, so Update and LateUpdate
    // do not depend on the panel being open.
    panel_->SetActive(false);
}

bool ShopScreen::IsOpen() const { return panel_ && panel_->activeSelf(); }

void ShopScreen::Open() {
    if (!panel_) return;
    if (auto* s = startScreen.Get()) s->SetActive(false);
    panel_->SetActive(true);
    // Cancels a reopening still pending from Close, which would otherwise put the start screen up
    // over the opened shop.
    reopenStart_ = false;
    // Starts on the skin being worn, so the action button first reads EQUIPPED.
    Select(SkinShop::Equipped(SkinCatalog::Shipped()).id);
}

void ShopScreen::Close() {
    // Closing a shop that is not open must not raise the start screen, for instance in the middle
    // of a level.
    if (!IsOpen()) return;
    panel_->SetActive(false);
    // The start screen comes back after this frame's updates: the release that
    // clicked BACK must not also count as a tap on the start screen.
    reopenStart_ = true;
}

void ShopScreen::Select(const std::string& id) {
    // An unknown id keeps the earlier selection, so Refresh and Act go on working with a known
    // skin.
    if (!SkinCatalog::Shipped().Find(id)) return;
    selected_ = id;
    shownMissing_ = 0;
    missingLeft_ = 0.f;
    Refresh();
}

void ShopScreen::Act() {
    const SkinCatalog& catalog = SkinCatalog::Shipped();
    // Ownership is tested first, so pressing the button on an owned skin equips it and does not
    // reach Buy.
    if (SkinShop::IsOwned(catalog, selected_)) {
        SkinShop::Equip(catalog, selected_);
        Refresh();
        return;
    }
    // Read before the purchase attempt, so the shortfall belongs to the balance the player pressed
    // the button with.
    const int missing = SkinShop::Missing(catalog, selected_);
    const BuyResult r = SkinShop::Buy(catalog, selected_);
    if (r == BuyResult::TooFewCoins || r == BuyResult::NoWallet) {
        // At least 1, so the message cannot ask for 0 coins, and a count of 1 selects the singular
        // "coin".
        shownMissing_ = std::max(1, missing);
        shakeLeft_ = kShakeTime;
        missingLeft_ = kMissingTime;
        if (auto* l = missing_.Get()) {
            l->text = "Need " + std::to_string(shownMissing_) + " more coin" +
                      (shownMissing_ == 1 ? "" : "s") + "!";
            l->gameObject()->transform()->parent()->gameObject()->SetActive(true);
        }
    }
    Refresh();
}

void ShopScreen::Refresh() {
    const SkinCatalog& catalog = SkinCatalog::Shipped();
    const std::string worn = SkinShop::Equipped(catalog).id;
    const int balance = CurrencyManager::Currency();
    for (Card& c : cards_) {
        const Skin* s = catalog.Find(c.id);
        if (!s) continue;
        const bool owned = SkinShop::IsOwned(catalog, c.id);
        // Selection wins over worn: the equipped card shows yellow while selected and green once
        // another is picked.
        if (auto* f = c.frame.Get())
            f->color = c.id == selected_ ? Hex(0xFFE14D) : (c.id == worn ? Hex(0x2FA35A) : Hex(0x442A8F));
        if (auto* l = c.state.Get()) {
            l->text = c.id == worn ? "ON" : (owned ? "OWNED" : std::to_string(s->price));
            // At a price of 100, a balance of 100 shows white and 99 shows pink; owned skins are
            // white whatever the balance.
            l->color = owned || balance >= s->price ? Hex(0xFFFFFF) : Hex(0xFF9DB0);
        }
        if (auto* coin = c.coin.Get()) coin->gameObject()->SetActive(!owned);
    }
    const Skin* s = catalog.Find(selected_);
    if (!s) return;
    if (auto* pv = preview_.Get()) pv->Show(*s);
    if (auto* l = skinName_.Get()) l->text = s->name;
    if (platform::Button* b = action_.Get()) {
        const bool owned = SkinShop::IsOwned(catalog, selected_);
        platform::TextLabel* label = UiKit::ButtonLabel(b);
        auto* img = b->GetComponent<platform::Image>();
        if (s->id == worn) {
            if (label) label->text = "EQUIPPED";
            if (img) img->color = kWornColor;
            // Nothing is left to do for the worn skin, so the button is switched off until another
            // is selected.
            b->interactable = false;
        } else if (owned) {
            if (label) label->text = "EQUIP";
            if (img) img->color = kEquipColor;
            b->interactable = true;
        } else {
            if (label) label->text = "BUY " + std::to_string(s->price);
            if (img) img->color = kBuyColor;
            // Stays clickable even when the coins fall short, because the press is what makes Act
            // show the shake and the message.
            b->interactable = true;
        }
    }
}

void ShopScreen::Update() {
    // Unscaled time keeps the shake and the message running at normal speed if the game clock is
    // slowed or stopped.
    const float dt = platform::Time::unscaledDeltaTime();
    if (platform::Button* b = action_.Get()) {
        auto* rt = b->GetComponent<platform::RectTransform>();
        if (shakeLeft_ > 0.f) {
            shakeLeft_ = std::max(0.f, shakeLeft_ - dt);
            // Runs from 1 down to 0, so the swing dies away: with 0.225 s left it is 0.5 and the
            // button moves at most 8 units either side.
            const float k = shakeLeft_ / kShakeTime;
            rt->anchoredPosition = actionHome_ + Vec2(std::sin(shakeLeft_ * 60.f) * 16.f * k, 0);
        } else {
            // Puts the button back exactly on its rest position once the shake is over.
            rt->anchoredPosition = actionHome_;
        }
    }
    if (missingLeft_ > 0.f) {
        missingLeft_ -= dt;
        if (missingLeft_ <= 0.f)
            if (auto* l = missing_.Get())
                l->gameObject()->transform()->parent()->gameObject()->SetActive(false);
    }
}

void ShopScreen::LateUpdate() {
    if (!reopenStart_) return;
    // Cleared before the screen is shown, so one Close brings it back once and later frames leave
    // it alone.
    reopenStart_ = false;
    if (auto* s = startScreen.Get()) s->SetActive(true);
}

}  // namespace Gloopa::Shop
