/*
 * Builds the gift panel in code and opens, closes and repaints it. Awake builds it hidden; Open
 * hides the start screen and calls Refresh, and ClaimToday claims through DailyGift and calls
 * Refresh again. Refresh works out what to show from the stored claim and today's date, so the
 * panel keeps no claim state of its own. Close hides the panel and leaves a flag that LateUpdate
 * turns into the start screen's return.
 */
#include "game/daily_gift/gift_screen.h"

#include <cmath>

#include "game/daily_gift/daily_gift.h"
#include "game/interface/ui_kit.h"
#include "platform/core/reflect.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace Gloopa::DailyGifts {

GLOOPA_COMPONENT(GiftScreen, "GiftScreen") {
    t.Field("startScreen", &GiftScreen::startScreen);
    t.Field("openButton", &GiftScreen::openButton);
}

namespace {

using platform::Vec2;
using UiKit::Hex;

const platform::Color kTaken = Hex(0x36D46B);
const platform::Color kToday = Hex(0xFFB627);
const platform::Color kLater = Hex(0x442A8F);

}  // namespace

void GiftScreen::Awake() {
    Build();
    // Registered under this as the key, which OnDestroy uses to remove it.
    if (auto* b = openButton.Get()) b->onClick.AddListener(this, [this] { Open(); });
}

void GiftScreen::OnDestroy() {
    // The listener captures this, so it has to go with the screen, even when the button is being
    // destroyed too.
    if (auto* b = openButton.GetEvenIfDying()) b->onClick.RemoveListener(this);
}

void GiftScreen::Build() {
    platform::RectTransform* panel = UiKit::Fill(transform(), "GiftPanel");
    UiKit::Paint(panel, Hex(0x2B1466, 0.96f), 0.f);
    panel_.Reset(panel->gameObject());
    platform::Transform* p = panel->transform();
    auto* title = UiKit::Label(UiKit::Rect(p, "Title", {0.5f, 0.84f}, {0, 0}, {500, 100})->transform(),
                               "DAILY GIFT", 72, Hex(0xFFE14D));
    title->outlineColor = Hex(0x5A1E8C, 0.9f);
    UiKit::Label(UiKit::Rect(p, "Hint", {0.5f, 0.765f}, {0, 0}, {500, 50})->transform(),
                 "Come back every day: the gift grows!", 28);

    // Seven days: four on the first row, three on the second.
    for (int d = 1; d <= DailyGift::kLongestStreak; ++d) {
        const int row = d <= 4 ? 0 : 1;
        const int col = row == 0 ? d - 1 : d - 5;
        const int inRow = row == 0 ? 4 : 3;
        // Centres each row on x = 0. Four tiles land at -186, -62, 62 and 186, three at -124, 0
        // and 124; tiles are 112 wide, which leaves a gap of 12.
        const Vec2 at((static_cast<float>(col) - (static_cast<float>(inRow) - 1) * 0.5f) * 124.f,
                      row == 0 ? 150.f : 10.f);
        platform::RectTransform* tile =
            UiKit::Rect(p, "Day" + std::to_string(d), {0.5f, 0.5f}, at, {112, 128});
        // Tiles are added in day order, so day d is at index d - 1, which Refresh relies on.
        dayTiles_.emplace_back(UiKit::Paint(tile, kLater, 0.2f, false));
        UiKit::Label(UiKit::Rect(tile->transform(), "Day", {0.5f, 0.82f}, {0, 0}, {110, 34})->transform(),
                     "DAY " + std::to_string(d), 24);
        platform::RectTransform* coin =
            UiKit::Rect(tile->transform(), "Coin", {0.5f, 0.48f}, {0, 0}, {44, 44});
        UiKit::Paint(coin, Hex(0xFFD23F), 0.f, false)->sprite = platform::ImageSprite::Coin;
        dayLabels_.emplace_back(UiKit::Label(
            UiKit::Rect(tile->transform(), "Coins", {0.5f, 0.15f}, {0, 0}, {110, 34})->transform(),
            std::to_string(DailyGift::Reward(d)), 28));
    }
    claim_.Reset(UiKit::MakeButton(p, "ClaimGiftButton", {0.5f, 0.3f}, {0, 0}, {380, 112}, kToday, "CLAIM",
                                   48, [this] { ClaimToday(); }));
    note_.Reset(UiKit::Label(UiKit::Rect(p, "Note", {0.5f, 0.22f}, {0, 0}, {500, 50})->transform(), "", 30));
    UiKit::MakeButton(p, "GiftBackButton", {0.5f, 0.08f}, {0, 0}, {280, 84}, Hex(0x7B4DFF), "BACK", 42,
                      [this] { Close(); });
    panel_->SetActive(false);
}

bool GiftScreen::IsOpen() const { return panel_ && panel_->activeSelf(); }

void GiftScreen::Open() {
    if (!panel_) return;
    if (auto* s = startScreen.Get()) s->SetActive(false);
    panel_->SetActive(true);
    // Cancels a return still pending from a Close in the same frame; otherwise LateUpdate would
    // show the start screen while the panel is open.
    reopenStart_ = false;
    Refresh();
}

void GiftScreen::Close() {
    // A call while the panel is closed must not set the flag, or the start screen would appear in
    // the middle of something else.
    if (!IsOpen()) return;
    panel_->SetActive(false);
    // Back after this frame's updates: the release on BACK must not start the level.
    reopenStart_ = true;
}

void GiftScreen::ClaimToday() {
    // The returned coins are not needed here, since Refresh reads the outcome back from the store.
    DailyGift::Claim(CalendarDay::Today());
    Refresh();
}

void GiftScreen::Refresh() {
    const CalendarDay today = CalendarDay::Today();
    const bool waiting = DailyGift::Available(today);
    // The week as the player sees it: days taken in this streak, today's, those to come.
    const int todayDay = waiting ? DailyGift::StreakDayOn(today) : DailyGift::LastStreakDay();
    for (int d = 1; d <= DailyGift::kLongestStreak; ++d) {
        platform::Image* tile = dayTiles_[static_cast<size_t>(d - 1)].Get();
        if (!tile) continue;
        // With three days taken and a gift waiting, todayDay is 4: days 1 to 3 show as taken, 4 as
        // today's and 5 to 7 as later. After the claim todayDay is still 4, now read from the
        // store, and day 4 turns to taken as well.
        if (d < todayDay || (d == todayDay && !waiting))
            tile->color = kTaken;
        else if (d == todayDay)
            tile->color = kToday;
        else
            tile->color = kLater;
    }
    if (platform::Button* b = claim_.Get()) {
        b->interactable = waiting;
        if (auto* l = UiKit::ButtonLabel(b))
            l->text = waiting ? "CLAIM +" + std::to_string(DailyGift::Reward(todayDay)) : "CLAIMED";
    }
    // Tomorrow's day is capped like the streak itself, so after day 7 the note names day 7 again.
    if (auto* n = note_.Get())
        n->text = waiting ? "Day " + std::to_string(todayDay) + " of your streak"
                          : "Come back tomorrow for day " +
                                std::to_string(std::min(todayDay + 1, DailyGift::kLongestStreak)) + "!";
}

void GiftScreen::Update() {
    // The start screen's button calls while a gift waits.
    platform::Button* b = openButton.Get();
    if (!b || !b->gameObject()->activeInHierarchy()) return;
    const bool waiting = DailyGift::Available(CalendarDay::Today());
    pulse_ += platform::Time::unscaledDeltaTime();
    // The scale swings between 0.93 and 1.07 about once every 0.9 seconds. With no gift waiting it
    // is exactly 1, which also undoes a swing cut short by a claim.
    const float s = waiting ? 1.f + 0.07f * std::sin(pulse_ * 7.f) : 1.f;
    b->transform()->SetLocalScale(platform::Vec3(s, s, 1));
    if (auto* l = UiKit::ButtonLabel(b)) l->text = waiting ? "GIFT!" : "GIFT";
}

void GiftScreen::LateUpdate() {
    if (!reopenStart_) return;
    reopenStart_ = false;
    if (auto* s = startScreen.Get()) s->SetActive(true);
}

}  // namespace Gloopa::DailyGifts
