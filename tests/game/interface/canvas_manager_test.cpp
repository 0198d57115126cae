/*
 * Drives the level's canvas, built from the project's own template, with taps, keys and
 * hand-raised game events, and checks which screens show, when coins are paid and which scene
 * loads next. No ball or stage runs: the tests raise the events of BallMovement and
 * GameplayManager themselves and read the result from active objects, label texts, preferences and
 * the recorded raises. Open builds the canvas and has to come before any helper that looks up a
 * path in it. Time moves only through stepped frames of 1/60 s, so the win sequence can be sampled
 * at exact moments. GameManager's statics outlive a world, so they are reset around each test.
 */
#include "game/interface/canvas_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ball/ball_movement.h"
#include "game/coin_ui/coin_collected_on_ui.h"
#include "game/coin_ui/currency_hud.h"
#include "game/game_fixture.h"
#include "game/progress/currency_manager.h"
#include "game/progress/game_manager.h"
#include "game/stage/gameplay_manager.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/particle_system.h"
#include "platform/assets/asset_database.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"

using namespace platform;
using namespace Gloopa;

namespace {

// A level scene's interface: the authored canvas and a coin balance.
struct CanvasWorld : game_testing::GameFixture {
    // Owned by the world, not the fixture: the pointer is good until the canvas is destroyed or
    // another scene load takes it away, and the next Open sets it again.
    SceneObject* canvas = nullptr;
    CanvasManager* screens = nullptr;
    // The Part's timings, set before the canvas wakes; the shipped canvas is
    // tuned faster (see ShippedCanvas below).
    float coinFlyTime = 3.5f;
    float victoryBannerTime = 1.5f;
    // Swerve already counted when the canvas wakes. At 0 a test has to supply the whole 500 that
    // ends the hint.
    float tutorialStart = 0.f;
    // When true, Open leaves the template's own three values alone, and the fields above have no
    // effect.
    bool shippedTimings = false;
    int startingCoins = 10;

    // The base comes first because it creates the world. Recording starts here, before a canvas
    // exists, so a raise made while Open is still building is counted too.
    void SetUp() override {
        GameFixture::SetUp();
        GameManager::ResetStaticsForTests();
        world->SetBuildList({"Level1", "Level2", "Level3"});
        Record(CanvasManager::OnStartScreenClosed);
        Record(CurrencyManager::OnCurrencyUpdate);
    }
    void TearDown() override {
        GameManager::ResetStaticsForTests();
        GameFixture::TearDown();
    }

    // A test changes the timing fields before this call, since they are copied into the canvas
    // here. currentLevel counts from 0, and the scene loaded is Level1 whatever its value.
    void Open(bool firstLevelInSession, int currentLevel = 0) {
        GameManager::FirstLevelInSession = firstLevelInSession;
        GameManager::CurrentLevel = currentLevel;
        GameManager::LevelCount = 3;
        LoadNow("Level1");
        // The balance is stored before the CurrencyManager below is created, so it is already
        // there when that component wakes.
        prefs().SetInt("Currency", startingCoins);
        AssetDatabase db(std::string(GLOOPA_SOURCE_DIR) + "/assets");
        // Components made inside the build bracket wake at EndBuild. That leaves room to overwrite
        // the template's timings first; set after it, a value would miss whatever the canvas does
        // with it on waking, such as raising a short coin flight.
        world->BeginBuild();
        world->CreateObject("Currency")->AddComponent<CurrencyManager>();
        std::string error;
        canvas = db.InstantiateTemplate(*world, "level_canvas", nullptr, &error);
        ASSERT_NE(canvas, nullptr) << error;
        screens = canvas->GetComponent<CanvasManager>();
        if (!shippedTimings) {
            screens->coinFlyTime = coinFlyTime;
            screens->victoryBannerTime = victoryBannerTime;
            screens->moveAmountForTutorial = tutorialStart;
        }
        world->EndBuild();
        Frames(1);
    }

    SceneObject* Obj(const std::string& path) const {
        Transform* t = canvas->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    // Asks for the state in the hierarchy, so a button inside a closed screen counts as off even
    // if its own flag is on.
    bool On(const std::string& path) const { return Obj(path)->activeInHierarchy(); }
    std::string Text(const std::string& path) const { return Obj(path)->GetComponent<TextLabel>()->text; }

    // Presses and releases a finger on a button's screen rect, as a player would.
    void Tap(const std::string& path) {
        // The point is taken from the laid-out rect, so the tap follows the template when a button
        // moves. Press and release each get a frame of their own, so a tap costs two frames of
        // game time.
        const Vec2 c = ui::ScreenRectOf(Obj(path)->GetComponent<RectTransform>()).center();
        world->input().Press(c);
        Frames(1);
        world->input().Release(c);
        Frames(1);
    }
    // Steps until `seconds` of game time have passed since `since`.
    void Until(float since, float seconds) {
        while (Time::time() - since < seconds - 1e-4f) Frames(1);
    }
};

}  // namespace

TEST_F(CanvasWorld, FirstLevelOfALaunchWaitsForTheStartButton) {
    struct Case {
        int tutorialShown;
        bool hintExpected;
    };
    // The hint depends on the stored flag alone here: both rounds open the same first level, and
    // the first round makes no swerve, so it cannot set the flag itself.
    for (Case c : {Case{0, true}, Case{1, false}}) {
        prefs().SetInt("TutorialShown", c.tutorialShown);
        raised.clear();
        Open(true);
        EXPECT_TRUE(On("StartScreen"));
        EXPECT_FALSE(On("LevelLabel"));
        EXPECT_TRUE(On("CoinCounter"));
        EXPECT_EQ(Count("CanvasManager.OnStartScreenClosed"), 0);

        Tap("StartScreen/StartButton");
        EXPECT_FALSE(On("StartScreen"));
        EXPECT_FALSE(On("CoinCounter")) << "the counter is hidden during play";
        EXPECT_TRUE(On("LevelLabel"));
        EXPECT_EQ(Count("CanvasManager.OnStartScreenClosed"), 1);
        EXPECT_EQ(On("Tutorial"), c.hintExpected);
        world->Destroy(canvas);
        Frames(1);
    }
}

TEST_F(CanvasWorld, AfterARestartOrAnAdvanceTheStartScreenClosesAtOnce) {
    struct Case {
        int currentLevel;
        const char* text;
    };
    // The label shows the index plus one and is not wrapped to the number of levels: index 41
    // reads "Level 42" although LevelCount is 3.
    for (Case c : {Case{0, "Level 1"}, Case{41, "Level 42"}}) {
        raised.clear();
        Open(false, c.currentLevel);
        EXPECT_FALSE(On("StartScreen"));
        EXPECT_TRUE(On("LevelLabel"));
        EXPECT_EQ(Count("CanvasManager.OnStartScreenClosed"), 1);
        EXPECT_EQ(Text("LevelLabel/LevelText"), c.text);
        EXPECT_EQ(Text("LevelLabel/LevelTextShadow"), c.text);
        world->Destroy(canvas);
        Frames(1);
    }
}

TEST_F(CanvasWorld, LevelEndRunsBannerCoinsCountAndNextButtonOnTime) {
    Open(false);
    auto* fx = Obj("FlyingCoins")->GetComponent<ParticleSystem>();
    auto* gain = Obj("CoinGain")->GetComponent<Animator>();
    const float t0 = Time::time();
    GameplayManager::OnLevelEndedCurrency.Raise(4);

    struct Sample {
        float t;
        bool banner, counter, coinsFlying, nextButton;
        int balance;
        const char* gainState;  // "" = not checked
    };
    // Samples sit 0.05 s either side of each change. The banner ends at 1.5 s, the balance is
    // credited one second later at 2.5, the coins stop at 1.5 + 3.5 - 0.5 = 4.5, and the next
    // button comes at 1.5 + 3.5 + 1 = 6.0.
    const std::vector<Sample> timeline = {
        {0.05f, true, false, false, false, 10, "Hidden"},  {1.45f, true, false, false, false, 10, "Hidden"},
        {1.55f, false, true, true, false, 10, "Active"},   {2.45f, false, true, true, false, 10, "Shown"},
        {2.55f, false, true, true, false, 14, "Shown"},    {4.45f, false, true, true, false, 14, ""},
        {4.55f, false, true, false, false, 14, ""},        {5.95f, false, true, false, false, 14, "Shown"},
        {6.05f, false, true, false, true, 14, "Inactive"},
    };
    for (const Sample& s : timeline) {
        // Each wait is measured from t0, not from the sample before, so rounding to whole frames
        // does not add up along the timeline.
        Until(t0, s.t);
        SCOPED_TRACE("t = " + std::to_string(s.t));
        EXPECT_FALSE(On("LevelLabel"));
        EXPECT_TRUE(On("NextLevelScreen"));
        EXPECT_EQ(On("NextLevelScreen/VictoryBanner"), s.banner);
        EXPECT_EQ(On("CoinCounter"), s.counter);
        EXPECT_EQ(fx->isPlaying(), s.coinsFlying);
        EXPECT_EQ(On("NextLevelScreen/NextButton"), s.nextButton);
        EXPECT_EQ(CurrencyManager::Currency(), s.balance);
        if (*s.gainState) {
            EXPECT_EQ(gain->CurrentStateName(0), s.gainState);
        }
    }
    EXPECT_EQ(Text("CoinGain/Holder/Value"), "+4");
    EXPECT_TRUE(On("CoinGain/Holder")) << "the total shows even with no pickup during the level";
    EXPECT_EQ(Text("CoinCounter/Amount"), "14") << "the counter finished its count";
    // The arguments are the balance before and after, so one raise covers all four coins.
    EXPECT_EQ(Of("CurrencyManager.OnCurrencyUpdate").back().args, (std::vector<std::string>{"10", "14"}));
}

TEST_F(CanvasWorld, ShortCoinFlightIsRaisedToHalfASecond) {
    // Has to be set before Open, because the canvas raises the value when it wakes.
    coinFlyTime = 0.2f;
    Open(false);
    EXPECT_FLOAT_EQ(screens->coinFlyTime, 0.5f);
    auto* fx = Obj("FlyingCoins")->GetComponent<ParticleSystem>();
    const float t0 = Time::time();
    GameplayManager::OnLevelEndedCurrency.Raise(3);

    // With the flight at 0.5 s the coins would stop at 1.5 + 0.5 - 0.5 = 1.5, the moment they
    // start. The credit stays at 2.5 s, and the next button moves up to 1.5 + 0.5 + 1 = 3.0.
    Until(t0, 1.55f);
    EXPECT_FALSE(On("NextLevelScreen/VictoryBanner"));
    EXPECT_FALSE(fx->isPlaying()) << "the coins stop right after they start";
    Until(t0, 2.55f);
    EXPECT_EQ(Text("CoinCounter/Amount"), "13") << "a count of no length jumps at once";
    Until(t0, 2.95f);
    EXPECT_FALSE(On("NextLevelScreen/NextButton"));
    Until(t0, 3.05f);
    EXPECT_TRUE(On("NextLevelScreen/NextButton"));
}

TEST_F(CanvasWorld, TutorialEndsInTheFrameTheSwerveReachesFiveHundred) {
    Open(false);
    ASSERT_TRUE(On("Tutorial"));
    // Swerves add up by size, whatever their direction: 200 + 150 + 149.5 = 499.5. The -0.5 below
    // then lands exactly on 500, which shows that the limit itself is enough.
    for (float s : {200.f, -150.f, 149.5f}) BallMovement::OnBallMove.Raise(s);
    EXPECT_TRUE(On("Tutorial")) << "499.5 is not enough";
    EXPECT_EQ(prefs().GetInt("TutorialShown"), 0);
    BallMovement::OnBallMove.Raise(-0.5f);
    EXPECT_FALSE(On("Tutorial"));
    EXPECT_EQ(prefs().GetInt("TutorialShown"), 1);
    BallMovement::OnBallMove.Raise(80.f);
    EXPECT_FLOAT_EQ(screens->moveAmountForTutorial, 500.f) << "later swerves are not counted";

    // A later level never shows the hint again.
    world->Destroy(canvas);
    Frames(1);
    // The preferences live in the world and outlast the canvas, so the new one finds TutorialShown
    // already set.
    Open(false);
    EXPECT_FALSE(On("Tutorial"));
}

TEST_F(CanvasWorld, SpikeShowsRetryEvenOverTheNextLevelScreenAndRetryReloads) {
    Open(false);
    GameplayManager::OnLevelEndedCurrency.Raise(2);
    Seconds(0.5f);
    // Half a second into the win the banner is still up and the advance, which is saved at 2.5 s,
    // has not happened. The level index is therefore still 0 and a retry belongs on Level1.
    GameplayManager::OnBallHitSpike.Raise();
    EXPECT_TRUE(On("NextLevelScreen"));
    EXPECT_TRUE(On("RetryScreen"));
    EXPECT_FALSE(On("LevelLabel"));

    const size_t before = loads.size();
    Tap("RetryScreen/RetryButton");
    ASSERT_EQ(loads.size(), before + 1);
    EXPECT_EQ(loads.back(), "Level1");
}

TEST_F(CanvasWorld, NextButtonLoadsTheFollowingLevel) {
    Open(true);
    Tap("StartScreen/StartButton");
    // Taken as a baseline, so that updates raised while the level was opening do not count; only
    // the one caused by the win is checked.
    const int balanceWrites = Count("CurrencyManager.OnCurrencyUpdate");
    GameplayManager::OnLevelEndedCurrency.Raise(0);
    // Just past the 6.0 s at which the next button appears with the fixture's timings.
    Seconds(6.2f);
    ASSERT_TRUE(On("NextLevelScreen/NextButton"));
    EXPECT_EQ(Text("CoinGain/Holder/Value"), "+0") << "a level without coins still shows its total";
    ASSERT_EQ(Count("CurrencyManager.OnCurrencyUpdate"), balanceWrites + 1) << "and writes the balance";
    EXPECT_EQ(Of("CurrencyManager.OnCurrencyUpdate").back().args, (std::vector<std::string>{"10", "10"}));
    Tap("NextLevelScreen/NextButton");
    EXPECT_EQ(loads.back(), "Level2");
    EXPECT_FALSE(GameManager::FirstLevelInSession);
    EXPECT_EQ(GameManager::CurrentLevel, 1);
}

TEST_F(CanvasWorld, WinSavesTheCoinsAndTheAdvanceTogetherAndNextLoadsTheSavedLevel) {
    Open(false);
    const float t0 = Time::time();
    GameplayManager::OnLevelEndedCurrency.Raise(4);
    // The two waits bracket the credit at 2.5 s. Balance and level change between them, so a
    // player who quits after the credit keeps both, and one who quits before it has neither.
    Until(t0, 2.45f);
    EXPECT_EQ(prefs().GetInt("Currency"), 10);
    EXPECT_FALSE(prefs().HasKey("CurrentLevel"));
    Until(t0, 2.55f);  // the coins are credited
    EXPECT_EQ(prefs().GetInt("Currency"), 14);
    EXPECT_EQ(prefs().GetInt("CurrentLevel"), 1);
    EXPECT_EQ(prefs().GetInt("ActualCurrentLevel"), 1);
    Until(t0, 6.2f);
    Tap("NextLevelScreen/NextButton");
    EXPECT_EQ(loads.back(), "Level2");
    // The index already went from 0 to 1 with the credit, so the button only loads the scene for
    // it. A second advance would give 2 and skip Level2.
    EXPECT_EQ(GameManager::CurrentLevel, 1) << "Next does not advance a second time";
    EXPECT_EQ(prefs().GetInt("CurrentLevel"), 1);
}

// Desktop players: a tap anywhere starts, Space or Enter presses the screen's
// main button.
TEST_F(CanvasWorld, TapAnywhereStartsAndSpaceOrEnterPressTheMainButton) {
    struct Case {
        const char* name;
        bool firstLevel;
        Key key;             // None: a tap away from every button
        const char* screen;  // "" start screen, "retry", "next"
        std::string expectedLoad;
    };
    for (const Case& c :
         {Case{"tap starts", true, Key::None, "", ""}, Case{"space starts", true, Key::Space, "", ""},
          Case{"enter starts", true, Key::Return, "", ""},
          Case{"space retries", false, Key::Space, "retry", "Level1"},
          Case{"enter goes on", false, Key::Return, "next", "Level2"}}) {
        SCOPED_TRACE(c.name);
        raised.clear();
        Open(c.firstLevel);
        const std::string screen = c.screen;
        if (screen == "retry") GameplayManager::OnBallHitSpike.Raise();
        if (screen == "next") {
            GameplayManager::OnLevelEndedCurrency.Raise(1);
            Seconds(6.2f);
            ASSERT_TRUE(On("NextLevelScreen/NextButton"));
        }
        // Counted after Open, which loads Level1 itself, so the check below sees only the load
        // caused by the key.
        const size_t loadsBefore = loads.size();
        if (c.key == Key::None) {
            world->input().Press({30, 30});
            Frames(1);
            world->input().Release({30, 30});
            Frames(1);
        } else {
            world->input().Tap(c.key);
        }
        Frames(2);
        if (screen.empty()) {
            EXPECT_FALSE(On("StartScreen"));
            EXPECT_EQ(Count("CanvasManager.OnStartScreenClosed"), 1);
            world->Destroy(canvas);
            Frames(1);
        } else {
            // The load has taken the canvas with the scene.
            ASSERT_EQ(loads.size(), loadsBefore + 1);
            EXPECT_EQ(loads.back(), c.expectedLoad);
        }
    }
}

TEST_F(CanvasWorld, KeysDoNothingWhileNoScreenWaits) {
    Open(false);
    const size_t loadsBefore = loads.size();
    world->input().Tap(Key::Space);
    Frames(2);
    GameplayManager::OnLevelEndedCurrency.Raise(1);
    // One second is inside the 1.5 s banner. Together with the Space during play above, this
    // covers both times when no main button is showing.
    Seconds(1.f);  // the next button is not out yet
    world->input().Tap(Key::Return);
    Frames(2);
    EXPECT_EQ(loads.size(), loadsBefore);
}

TEST_F(CanvasWorld, TapAfterTheBannerSkipsTheCoinFlightAndPaysOnce) {
    // During the banner (1.5 s), while the coins fly, after they were paid.
    struct Case {
        float tapAt;
        bool skips;
    };
    // A tap at 0.5 s falls in the banner and is ignored. At 2.0 s the credit due at 2.5 has not
    // happened, so the skip has to pay at once; at 3.0 s it has, so the skip must not pay again.
    for (Case c : {Case{0.5f, false}, Case{2.0f, true}, Case{3.0f, true}}) {
        SCOPED_TRACE("tap at " + std::to_string(c.tapAt));
        Open(false);
        const int writes = Count("CurrencyManager.OnCurrencyUpdate");
        const float t0 = Time::time();
        GameplayManager::OnLevelEndedCurrency.Raise(4);
        Until(t0, c.tapAt);
        ASSERT_FALSE(On("NextLevelScreen/NextButton"));
        world->input().Press({270, 150});
        Frames(1);
        world->input().Release({270, 150});
        Frames(1);
        EXPECT_EQ(On("NextLevelScreen/NextButton"), c.skips);
        if (c.skips) {
            EXPECT_FALSE(On("NextLevelScreen/VictoryBanner"));
            EXPECT_EQ(CurrencyManager::Currency(), 14);
        } else {
            EXPECT_TRUE(On("NextLevelScreen/VictoryBanner")) << "the banner keeps its time";
            EXPECT_EQ(CurrencyManager::Currency(), 10);
        }
        // Runs past 2.5 s and 6.0 s, when the unskipped sequence would pay and show the button. A
        // payment left pending after a skip would show up here as a second update or a balance of
        // 18.
        Until(t0, 7.f);
        EXPECT_TRUE(On("NextLevelScreen/NextButton"));
        EXPECT_EQ(CurrencyManager::Currency(), 14);
        EXPECT_EQ(Count("CurrencyManager.OnCurrencyUpdate"), writes + 1);
        EXPECT_EQ(prefs().GetInt("CurrentLevel"), 1);
        world->Destroy(canvas);
        Frames(1);
        // The win has saved a level and a balance. Clearing the statics and the store lets the
        // next round start from nothing, so its CurrentLevel of 1 proves its own advance.
        GameManager::ResetStaticsForTests();
        prefs().DeleteAll();
    }
}

// Every tap does one thing: SOUND switches the sound and leaves the start
// screen up; a tap on no button closes it.
TEST_F(CanvasWorld, TapOnSoundOnlySwitchesTheSoundAndATapOnNoButtonStarts) {
    Open(true);
    const std::string before = Text("StartScreen/SoundButton/Label");
    // Two taps make a round trip: the label differs after the first and is back to its old text
    // after the second.
    for (int i = 0; i < 2; ++i) {
        const bool mutedBefore = prefs().GetInt("SoundMuted", 0) != 0;
        Tap("StartScreen/SoundButton");
        EXPECT_TRUE(On("StartScreen")) << "tap " << i;
        EXPECT_EQ(Count("CanvasManager.OnStartScreenClosed"), 0);
        EXPECT_NE(prefs().GetInt("SoundMuted", 0) != 0, mutedBefore) << "tap " << i;
        if (i == 0) {
            EXPECT_NE(Text("StartScreen/SoundButton/Label"), before);
        }
    }
    EXPECT_EQ(Text("StartScreen/SoundButton/Label"), before);
    // A press on SOUND that slides off and lifts on the screen is no tap on it.
    const Vec2 sound =
        ui::ScreenRectOf(Obj("StartScreen/SoundButton")->GetComponent<RectTransform>()).center();
    // Neither half of this gesture may count: the sound button does not get the release, and the
    // screen does not get the press. The full tap on the same empty spot afterwards does start the
    // level.
    world->input().Press(sound);
    Frames(1);
    world->input().Release({30, 30});
    Frames(1);
    EXPECT_TRUE(On("StartScreen"));
    world->input().Press({30, 30});
    Frames(1);
    world->input().Release({30, 30});
    Frames(1);
    EXPECT_FALSE(On("StartScreen"));
    EXPECT_EQ(Count("CanvasManager.OnStartScreenClosed"), 1);
}

TEST_F(CanvasWorld, ShippedCanvasShowsNextThreeSecondsAfterTheWinAndEndsTheHintAfterACoupleOfSwerves) {
    // Keeps the values stored in the template, so this test fails if someone retunes them away
    // from what players should get.
    shippedTimings = true;
    Open(false);
    const float t0 = Time::time();
    GameplayManager::OnLevelEndedCurrency.Raise(1);
    Until(t0, 2.9f);
    EXPECT_FALSE(On("NextLevelScreen/NextButton"));
    Until(t0, 3.1f);
    EXPECT_TRUE(On("NextLevelScreen/NextButton"));
    // Two swerves of 17 frames at half the steering speed cap end the hint.
    ASSERT_TRUE(On("Tutorial"));
    // Each run of 20 raises holds 17 of 7.5 and three of 0, which makes 127.5, or 255 for both. As
    // the hint ends at 500, the template has to start its count at 245 or more.
    for (int i = 0; i < 40; ++i) BallMovement::OnBallMove.Raise(i % 20 < 17 ? 7.5f : 0.f);
    EXPECT_FALSE(On("Tutorial"));
}
