/*
 * Keeps a label in step with the coin balance. Start writes the balance as it stands; after that
 * each balance event passes through CurrencyChanged to AnimateChange, which either starts a
 * counting routine or writes the final number. Other code may call AnimateChange directly, which
 * is how a counter with autoUpdate off can still be made to count.
 */
#include "game/coin_ui/currency_hud.h"

#include <cstdint>
#include <string>

#include "game/progress/currency_manager.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/ui/text_label.h"

namespace Gloopa::CoinUI {

GLOOPA_COMPONENT(CurrencyHUD, "CurrencyHUD") {
    t.Field("currencyText", &CurrencyHUD::currencyText);
    t.Field("animationTime", &CurrencyHUD::animationTime);
    t.Field("autoUpdate", &CurrencyHUD::autoUpdate);
    t.Method("Initialize", &CurrencyHUD::Initialize);
    t.Method("SetAnimationTime", &CurrencyHUD::SetAnimationTime);
}

namespace {
void Write(const platform::Ref<platform::TextLabel>& label, int value) {
    if (auto* l = label.Get()) l->SetText(std::to_string(value));
}
}  // namespace

void CurrencyHUD::Initialize() {
    if (initialized) return;
    initialized = true;
    sub_ = CurrencyManager::OnCurrencyUpdate.Subscribe(this, &CurrencyHUD::CurrencyChanged);
}

void CurrencyHUD::Awake() { Initialize(); }

void CurrencyHUD::Start() { Write(currencyText, CurrencyManager::Currency()); }

void CurrencyHUD::OnDestroy() { sub_.Reset(); }

void CurrencyHUD::CurrencyChanged(int oldValue, int newValue) {
    if (autoUpdate) AnimateChange(oldValue, newValue, animationTime);
}

void CurrencyHUD::AnimateChange(int from, int to, float time) {
    if (gameObject()->activeSelf()) {
        // A new change restarts the count from its own `from`, not from the
        // number on screen.
        StopAllRoutines();
        StartRoutine(AnimationRoutine(from, to, time));
    } else {
        Write(currencyText, to);
    }
}

platform::Routine CurrencyHUD::AnimationRoutine(int from, int to, float time) {
    const float startTime = platform::Time::time();
    float elapsed = 0.f;
    Write(currencyText, from);
    // Holds the last number written, so frames that leave it unchanged raise no step, and neither
    // does the starting value.
    int shown = from;
    // Capturing by reference works across the awaits because these locals live in the routine's
    // own frame.
    auto show = [&](int value) {
        Write(currencyText, value);
        if (value != shown) OnCountStep.Raise(value);
        shown = value;
    };
    while (elapsed < time) {
        elapsed = platform::Time::time() - startTime;
        const float f = platform::math::Clamp01(elapsed / time);
        // In 64 bits: a balance near the int limit does not survive a round trip through float.
        const auto span = static_cast<double>(to) - static_cast<double>(from);
        // The fraction is cut from the distance covered, not from the sum: 100 to 150 at a quarter
        // of the time gives 12.5, cut to 12, so 112 is shown.
        show(static_cast<int>(static_cast<std::int64_t>(from) + static_cast<std::int64_t>(span * f)));
        co_await platform::NextFrame{};
    }
    // Guarantees the exact end value, and is the only step when time is zero or less.
    show(to);
}

}  // namespace Gloopa::CoinUI
