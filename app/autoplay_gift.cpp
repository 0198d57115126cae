// The bot's visit to the daily gift (--autoplay --gift): from the start screen
// it taps GIFT, CLAIM when a gift waits today, and BACK; then the shop visit
// (--shop) or the usual start-screen tap follows. With no gift waiting it
// does not open the panel at all. Everything goes through taps on the
// buttons' screen rects; the scene is only read to decide.
#include "app/autoplay_bot.h"
#include "game/daily_gift/daily_gift.h"
#include "game/daily_gift/gift_screen.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"

namespace gloopa_app {

namespace {

using Gloopa::DailyGifts::CalendarDay;
using Gloopa::DailyGifts::DailyGift;

platform::Button* Pressable(platform::World& w, const char* name) {
    platform::SceneObject* o = w.Find(name);
    if (!o || !o->activeInHierarchy()) return nullptr;
    auto* b = o->GetComponent<platform::Button>();
    return b && b->IsInteractable() ? b : nullptr;
}

}  // namespace

AutoplayBot::Tap AutoplayBot::Gift() {
    auto* screen = world_.FindObjectOfType<Gloopa::DailyGifts::GiftScreen>();
    if (!screen) return Tap::NotThere;  // not in a level with a gift (yet)
    const CalendarDay today = CalendarDay::Today();
    const bool waiting = DailyGift::Available(today);
    if (!screen->IsOpen()) {
        if (!waiting || giftClaimTaps_ > 0) {
            if (!waiting && giftClaimTaps_ == 0)
                platform::Log::Info("Autoplay gift: nothing waits on " + today.ToString());
            giftDone_ = true;
            return Tap::NotThere;
        }
        const Tap t = TryTap(Pressable(world_, "GiftButton"));
        if (t == Tap::Took && tapReleaseIn_ >= 0)
            platform::Log::Info("Autoplay gift: claiming day " +
                                std::to_string(DailyGift::StreakDayOn(today)) + " on " + today.ToString());
        return t;
    }
    // CLAIM refused more than once (no balance to pay into): give up.
    if (waiting && giftClaimTaps_ < 2) {
        const Tap t = TryTap(Pressable(world_, "ClaimGiftButton"));
        if (t == Tap::Took && tapReleaseIn_ >= 0) ++giftClaimTaps_;
        return t == Tap::NotThere ? Tap::Waiting : t;
    }
    const Tap t = TryTap(Pressable(world_, "GiftBackButton"));
    // Pressed: its release next frame clicks BACK, and the visit is over.
    if (t == Tap::Took && tapReleaseIn_ >= 0) giftDone_ = true;
    return t == Tap::NotThere ? Tap::Waiting : t;
}

}  // namespace gloopa_app
