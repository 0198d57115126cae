/*
 * Checks the two on-screen coin displays against the balance they follow. CurrencyHUD hears of a
 * balance change and counts its label from the old to the new value in a routine.
 * CoinCollectedOnUI pops up the worth of a pickup and, at the end of a level, counts the gain down
 * while the balance or the counter goes up. The tests read the label texts at chosen moments of
 * game time, just before and after a number should change, so they depend on the length of the
 * counts and on truncation to whole coins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/coin_ui/coin_collected_on_ui.h"
#include "game/coin_ui/currency_hud.h"
#include "game/game_fixture.h"
#include "game/progress/currency_manager.h"
#include "game/stage/collectable.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/particle_system.h"
#include "platform/core/time.h"
#include "platform/ui/text_label.h"

using namespace platform;
using namespace Gloopa;
using Gloopa::CoinUI::CoinCollectedOnUI;
using Gloopa::CoinUI::CurrencyHUD;

namespace {

// A balance of 10, the coin counter and the coin-gain display.
struct CoinDisplayWorld : game_testing::GameFixture {
    CurrencyHUD* hud = nullptr;
    TextLabel* counterText = nullptr;
    CoinCollectedOnUI* gain = nullptr;
    TextLabel* gainText = nullptr;
    ParticleSystem* gainCoins = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        // Has to be stored before the manager is created, because that is when the balance of 10
        // is picked up.
        prefs().SetInt("Currency", 10);
        // Inside a build the components wake at EndBuild, after the references below have been
        // set.
        world->BeginBuild();
        world->CreateObject("Currency")->AddComponent<CurrencyManager>();
        SceneObject* counter = world->CreateObject("Counter");
        counterText = counter->AddComponent<TextLabel>();
        hud = counter->AddComponent<CurrencyHUD>();
        hud->currencyText.Reset(counterText);
        // Lets the counter follow balance changes by itself; the last test turns this off.
        hud->autoUpdate = true;
        SceneObject* g = world->CreateObject("Gain");
        g->AddComponent<Animator>()->controller = "coin_gain";
        SceneObject* holder = world->CreateObject("Holder", g->transform());
        gainText = holder->AddComponent<TextLabel>();
        gainCoins = world->CreateObject("Coins", g->transform())->AddComponent<ParticleSystem>();
        gainCoins->looping = true;
        // Its anim and currencyHud are left unset here. The component finds both itself, and the
        // tests rely on that.
        gain = g->AddComponent<CoinCollectedOnUI>();
        gain->holder.Reset(holder);
        gain->valueText.Reset(gainText);
        gain->flyingCoins.Reset(gainCoins);
        world->EndBuild();
        Frames(1);
    }
    // Runs whole frames until the given time after since has been reached, and none if it has
    // already passed. The small tolerance keeps rounding in the float clock from adding an extra
    // frame.
    void Until(float since, float seconds) {
        while (Time::time() - since < seconds - 1e-4f) Frames(1);
    }
};

}  // namespace

TEST_F(CoinDisplayWorld, CounterShowsTheBalanceFromItsStart) {
    EXPECT_EQ(counterText->text, "10");
    EXPECT_EQ(gain->currencyHud.Get(), hud) << "the gain display found the active counter";
    EXPECT_FALSE(gain->holder->activeSelf()) << "the gain display starts hidden";
}

TEST_F(CoinDisplayWorld, CountTruncatesOnItsWayFromTenToThirteen) {
    const float t0 = Time::time();
    hud->AnimateChange(10, 13, 3.f);
    struct Sample {
        float t;
        const char* text;
    };
    // The count gains one coin a second. At 0.95 s it stands at 10.95 and shows 10, at 1.05 s it
    // stands at 11.05 and shows 11; rounding to the nearest number would fail the samples just
    // before a step.
    for (Sample s : {Sample{0.f, "10"}, Sample{0.95f, "10"}, Sample{1.05f, "11"}, Sample{1.95f, "11"},
                     Sample{2.05f, "12"}, Sample{2.95f, "12"}, Sample{3.05f, "13"}}) {
        Until(t0, s.t);
        EXPECT_EQ(counterText->text, s.text) << "t = " << s.t;
    }
    Frames(2);
    EXPECT_EQ(hud->RunningRoutineCount(), 0);

    hud->AnimateChange(13, 20, 0.f);
    // No frame has run since the call, so the label must have been set by the call itself.
    EXPECT_EQ(counterText->text, "20") << "a count of no length lands at once";
}

TEST_F(CoinDisplayWorld, SecondChangeRestartsTheCountFromItsOwnOldValue) {
    hud->SetAnimationTime(1.f);
    CurrencyManager::SetCurrency(20);
    Seconds(0.55f);
    // Halfway from 10 to 20: after 0.55 s the count stands at about 15.5, shown as 15.
    EXPECT_EQ(counterText->text, "15");
    CurrencyManager::SetCurrency(30);
    // The new count starts from 20, the old balance in the event, and not from the 15 on the
    // label. It is read without a frame in between, so the first value is written at once.
    EXPECT_EQ(counterText->text, "20") << "restarted from the second change's old value";
    Seconds(1.1f);
    EXPECT_EQ(counterText->text, "30");

    CurrencyManager::SetCurrency(30);
    EXPECT_EQ(hud->RunningRoutineCount(), 1) << "an unchanged balance still runs a count";
}

TEST_F(CoinDisplayWorld, CounterOffSetsTheLabelAtOnce) {
    hud->gameObject()->SetActive(false);
    // The counter still hears of the change while its object is off, but sets the text directly
    // instead of starting a routine.
    CurrencyManager::SetCurrency(50);
    EXPECT_EQ(counterText->text, "50");
    EXPECT_EQ(hud->RunningRoutineCount(), 0);

    hud->gameObject()->SetActive(true);
    CurrencyManager::SetCurrency(60);
    EXPECT_EQ(counterText->text, "50") << "with the counter on the change is counted";
    Seconds(1.1f);
    EXPECT_EQ(counterText->text, "60");
}

TEST_F(CoinDisplayWorld, EachPickupPopsUpItsOwnWorth) {
    auto* a = gain->anim.Get();
    // The repeated 1 shows that pickups are not added up: the second one reads +1 again, not +2,
    // and the last reads +5, not +7.
    for (int value : {1, 1, 5}) {
        Collectable::OnCollectableCollected.Raise(value);
        EXPECT_TRUE(gain->holder->activeSelf());
        EXPECT_EQ(gainText->text, "+" + std::to_string(value));
        Frames(1);
        EXPECT_EQ(a->CurrentStateName(0), "Punch");
    }
}

TEST_F(CoinDisplayWorld, EndOfLevelFlightCountsTheGainDownAndTheBalanceUp) {
    const float t0 = Time::time();
    gain->ShowEndLevelFlyingCoins(6, 3.f);
    EXPECT_EQ(gainText->text, "+6");
    EXPECT_TRUE(gainCoins->isPlaying());

    Until(t0, 0.55f);
    // A count from 6 down to 0 over three seconds stands at about 4.9 here, which is cut to 4.
    EXPECT_EQ(gainText->text, "+4") << "the gain counts down, one frame behind";
    EXPECT_EQ(CurrencyManager::Currency(), 10);
    Until(t0, 1.05f);
    EXPECT_EQ(CurrencyManager::Currency(), 16) << "the balance is raised a second in";
    Until(t0, 2.55f);
    // The count up began one second in, so 1.55 of its 3 seconds have passed: 10 + 6 x 1.55 / 3 is
    // 13.1, shown as 13.
    EXPECT_EQ(counterText->text, "13") << "and counted over the flight's time";
    EXPECT_TRUE(gainCoins->isPlaying());
    Until(t0, 3.05f);
    EXPECT_FALSE(gainCoins->isPlaying());
    EXPECT_EQ(gainText->text, "0") << "the count-down ends on a plain number";
    Until(t0, 4.05f);
    EXPECT_EQ(gain->anim->CurrentStateName(0), "Inactive");
}

TEST_F(CoinDisplayWorld, ManualCounterOnlyShowsTheFlightsCount) {
    hud->autoUpdate = false;
    const float t0 = Time::time();
    gain->ShowEndLevelFlyingCoins(6, 2.f);
    // One second before the count starts, two seconds of counting and a little to spare. The label
    // ends at 10 + 6 although the balance is not raised.
    Until(t0, 3.1f);
    EXPECT_EQ(CurrencyManager::Currency(), 10) << "the stored balance is left alone";
    EXPECT_EQ(counterText->text, "16");
}
