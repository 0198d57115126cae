/*
 * Shows coin gains in two ways that share one label and animator. A pickup event switches the
 * holder on, punches it and writes the value. The end-of-level sequence is a routine that shows
 * the total, plays the flying coins, counts the gain down in a second routine beside it and has
 * the balance counter count up. Initialize has to run before either, since it finds the animator
 * and the counter they use.
 */
#include "game/coin_ui/coin_collected_on_ui.h"

#include <string>

#include "game/coin_ui/currency_hud.h"
#include "game/progress/currency_manager.h"
#include "game/stage/collectable.h"
#include "maker/generic_routines.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/core/reflect.h"
#include "platform/core/saturating.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/ui/text_label.h"

namespace Gloopa::CoinUI {

using MorvoResources::MorvoUtils::GenericRoutines;

GLOOPA_COMPONENT(CoinCollectedOnUI, "CoinCollectedOnUI") {
    t.Field("holder", &CoinCollectedOnUI::holder);
    t.Field("valueText", &CoinCollectedOnUI::valueText);
    t.Field("flyingCoins", &CoinCollectedOnUI::flyingCoins);
    t.Method("Initialize", &CoinCollectedOnUI::Initialize);
    t.Method("ShowWithAnimation", &CoinCollectedOnUI::ShowWithAnimation);
    t.Method("Show", &CoinCollectedOnUI::Show);
    t.Method("Hide", &CoinCollectedOnUI::Hide);
    t.Method("ShowHolder", &CoinCollectedOnUI::ShowHolder);
}

namespace {
void SetLabel(const platform::Ref<platform::TextLabel>& label, const std::string& s) {
    if (auto* l = label.Get()) l->SetText(s);
}
std::string Plus(int v) { return "+" + std::to_string(v); }
}  // namespace

void CoinCollectedOnUI::Initialize() {
    // This can be called by name as well as from Awake; the flag keeps a later call from
    // subscribing again or switching off a holder that is already showing.
    if (initialized) return;
    initialized = true;
    anim.Reset(GetComponent<platform::Animator>());
    sub_ = Collectable::OnCollectableCollected.Subscribe(this, &CoinCollectedOnUI::ShowWithAnimation);
    if (auto* h = holder.Get()) h->SetActive(false);
    currencyHud.Reset(world()->FindObjectOfType<CurrencyHUD>());
}

void CoinCollectedOnUI::Awake() { Initialize(); }

void CoinCollectedOnUI::OnDestroy() { sub_.Reset(); }

void CoinCollectedOnUI::ShowWithAnimation(int value) {
    ShowHolder();
    if (auto* a = anim.Get()) a->SetTrigger("punch");
    SetLabel(valueText, Plus(value));
}

void CoinCollectedOnUI::Show(int value) {
    if (auto* a = anim.Get()) a->SetTrigger("active");
    SetLabel(valueText, Plus(value));
}

void CoinCollectedOnUI::Hide() {
    if (auto* a = anim.Get()) a->SetTrigger("inactive");
}

void CoinCollectedOnUI::ShowHolder() {
    if (auto* h = holder.Get()) h->SetActive(true);
}

void CoinCollectedOnUI::ShowEndLevelFlyingCoins(int value, float time) {
    // Stopped first, so that an earlier sequence and the new one do not both write the label.
    StopAllRoutines();
    StartRoutine(ShowFlyingCoins(value, time));
}

// With a time of 3, the gain counts down from 0 to 3 s, the balance counter runs from 1 to 4 s,
// the coins stop at 3 s and the display hides at 4 s.
platform::Routine CoinCollectedOnUI::ShowFlyingCoins(int value, float time) {
    Show(value);
    if (auto* fx = flyingCoins.Get()) fx->Play();
    // Started without being awaited, so the count down runs alongside the waits below.
    StartRoutine(AnimationRoutine(value, 0, time));
    co_await GenericRoutines::WaitSeconds(1.f);

    if (CurrencyHUD* hud = currencyHud.Get()) {
        // Set before the coins are added, because an auto-updating counter reads this time when
        // the balance event reaches it.
        hud->SetAnimationTime(time);
        // Read before any change: a balance of 40 and a gain of 15 make a counter that does not
        // follow the balance count from 40 to 55.
        const int balance = CurrencyManager::Currency();
        // An auto-updating counter animates through its own subscription; any
        // other counter only shows the count and leaves the balance alone.
        if (hud->IsAutoUpdated())
            CurrencyManager::AddCurrency(value);
        else
            hud->AnimateChange(balance, platform::SaturatingAdd(balance, value), time);
    }
    co_await GenericRoutines::WaitSeconds(time - 1.f);

    if (auto* fx = flyingCoins.Get()) fx->Stop();
    co_await GenericRoutines::WaitSeconds(1.f);
    Hide();
}

platform::Routine CoinCollectedOnUI::AnimationRoutine(int from, int to, float time) {
    const float startTime = platform::Time::time();
    float elapsed = 0.f;
    SetLabel(valueText, std::to_string(from));
    // A time of zero or less skips the loop, and with it the division by time. Counting 15 down to
    // 0, the halfway value 7.5 is cut to "+7".
    while (elapsed < time) {
        // The number shown is that of the previous frame's time, then the
        // clock is read.
        const float f = platform::math::Clamp01(elapsed / time);
        SetLabel(valueText, Plus(static_cast<int>(
                                platform::math::Lerp(static_cast<float>(from), static_cast<float>(to), f))));
        elapsed = platform::Time::time() - startTime;
        co_await platform::NextFrame{};
    }
    // Frame times rarely land exactly on the end, so the final value is written separately,
    // without the plus sign.
    SetLabel(valueText, std::to_string(to));
}

}  // namespace Gloopa::CoinUI
