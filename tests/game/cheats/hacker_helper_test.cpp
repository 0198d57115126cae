/*
 * Checks the way from a key press to a cheat and on to its effect in the game. HackerHelper
 * compares the keys that went down in a frame with its mappings and raises OnMustHack, which the
 * fixture's listener collects in a list. The first tests use a helper built by hand and look at
 * the events and log lines alone. Later ones load the cheat key template or the developer sample
 * scene, where the same events also change the balance, load scenes or show up in the console.
 * Input is queued first and takes effect when a frame is run.
 */
#include "game/cheats/hacker_helper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/cheats/hack_effects.h"
#include "game/game_fixture.h"
#include "game/interface/canvas_manager.h"
#include "game/progress/currency_manager.h"
#include "game/progress/game_manager.h"
#include "maker/extensions/fps_display.h"
#include "maker/morvo_utils/debug_canvas.h"
#include "maker/morvo_utils/debug_console.h"
#include "platform/core/scene.h"
#include "platform/ui/text_label.h"

using namespace platform;
using Gloopa::Hack;
using Gloopa::HackerHelper;
using Gloopa::HackKeyMapping;

namespace {

// Collects raised cheats in the order they arrive, for helpers made by hand as well as those that
// come with a template or scene.
class HackerHelperTest : public game_testing::GameFixture {
  public:
    std::vector<Hack> hacks;

    void SetUp() override {
        GameFixture::SetUp();
        Gloopa::GameManager::ResetStaticsForTests();
        // The event is static and outlives the fixture, while the listener holds a pointer to it.
        // It is registered under this, so that TearDown can remove exactly this listener before
        // the fixture goes.
        HackerHelper::OnMustHack.Add(this, [this](Hack h) { hacks.push_back(h); });
    }
    void TearDown() override {
        HackerHelper::OnMustHack.Remove(this);
        GameFixture::TearDown();
        Gloopa::GameManager::ResetStaticsForTests();
    }

    // The object is not made inside a build, so the mappings are filled in after the component has
    // been added. Callers run a frame before they tap the first key.
    HackerHelper* MakeHelper(std::vector<HackKeyMapping> mappings, bool log) {
        auto* h = world->CreateObject("Cheats")->AddComponent<HackerHelper>();
        h->hackKeyMappings = std::move(mappings);
        h->logHacks = log;
        return h;
    }
    // The keys are all queued before the frame runs, so the helper sees them go down together,
    // whatever their order in the list.
    void Tap(std::initializer_list<Key> keys) {
        for (Key k : keys) world->input().Tap(k);
        Frames();
    }
    int HackLines() const {
        int n = 0;
        // rfind with position 0 can match only at the start of the line, which makes it a test for
        // the prefix.
        for (const std::string& l : logLines) n += l.rfind("HackHelper: ", 0) == 0 ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(HackerHelperTest, KeysDownThisFrameRaiseTheirCheatsInMappingOrder) {
    MakeHelper({{Hack::Win, Key::F3},
                {Hack::MoreLives, Key::F1},
                {Hack::MoreCurrency, Key::F2},
                {Hack::Lose, Key::F1}},
               false);
    Frames();
    // Pressed F1 before F3, in one frame: the mappings decide the order, and a
    // key mapped twice raises both of its cheats.
    Tap({Key::F1, Key::F3});
    EXPECT_EQ(hacks, (std::vector<Hack>{Hack::Win, Hack::MoreLives, Hack::Lose}));

    hacks.clear();
    // Covers a frame without input first; the unmapped key follows in a frame of its own.
    Frames();
    Tap({Key::A});
    EXPECT_TRUE(hacks.empty()) << "no key went down, or an unmapped one";

    // A held key raises its cheat once, in the frame it went down.
    world->input().Push({InputEvent::Kind::KeyDown, {}, 0, Key::F2});
    // No key-up event is sent, so F2 stays down for all three frames and a helper that looked at
    // held keys would raise the cheat three times.
    Frames(3);
    EXPECT_EQ(hacks, std::vector<Hack>{Hack::MoreCurrency});
}

TEST_F(HackerHelperTest, LogsEachCheatOnlyWhenAsked) {
    for (bool log : {false, true}) {
        SCOPED_TRACE(log);
        logLines.clear();
        hacks.clear();
        HackerHelper* h = MakeHelper({{Hack::MoreCurrency, Key::F2}, {Hack::StartTutorial, Key::F6}}, log);
        Frames();
        Tap({Key::F6, Key::F2});
        // F6 was tapped first, yet MoreCurrency comes first because its mapping does. The cheats
        // are raised the same way with logging on or off.
        EXPECT_EQ(hacks, (std::vector<Hack>{Hack::MoreCurrency, Hack::StartTutorial}));
        if (log) {
            ASSERT_EQ(HackLines(), 2);
            EXPECT_EQ(logLines[0], "HackHelper: MoreCurrency");
            EXPECT_EQ(logLines[1], "HackHelper: StartTutorial");
        } else {
            EXPECT_EQ(HackLines(), 0);
        }
        // A helper left over from this pass would answer the next pass's keys as well, and each
        // cheat would arrive twice. The frame lets the removal take effect.
        world->Destroy(h->gameObject());
        Frames();
    }
}

// The developer template: cheat keys F1..F6 with their effects.
class CheatKeysTemplateTest : public HackerHelperTest {
  public:
    void SetUp() override {
        HackerHelperTest::SetUp();
        // The scene is registered as a builder, so a cheat that reloads "Test" gets a new coin
        // manager and a new set of cheat keys.
        scenes["Test"] = [this](World& w, Scene&) {
            w.CreateObject("Currency")->AddComponent<Gloopa::CurrencyManager>();
            std::string err;
            ASSERT_NE(assets().InstantiateTemplate(w, "dev/cheat_keys", nullptr, &err), nullptr) << err;
        };
        LoadNow("Test");
        Frames();
        // Forgets the load made by this setup, so the tests see the loads caused by cheats.
        loads.clear();
    }
};

TEST_F(CheatKeysTemplateTest, MoreCurrencyAddsCoinsToTheBalance) {
    Gloopa::CurrencyManager::SetCurrency(40);
    Tap({Key::F2});
    EXPECT_EQ(hacks, std::vector<Hack>{Hack::MoreCurrency});
    // The helper logs only when asked, so this line also shows that the template has logging
    // turned on.
    EXPECT_TRUE(Logged("HackHelper: MoreCurrency"));
    EXPECT_EQ(Gloopa::CurrencyManager::Currency(), 140);
    EXPECT_EQ(prefs().GetInt("Currency"), 140);
}

// This scene has a coin manager and the cheat keys but no level in play, so Win and Lose load a
// scene at once. In a shipped level the same cheats bring up a result screen and leave the next
// load to the player.
TEST_F(CheatKeysTemplateTest, LevelCheatsMoveOnOrRestart) {
    struct Case {
        Key key;
        Hack hack;
        const char* loaded;  // scene loaded by the cheat
    };
    const Case cases[] = {{Key::F3, Hack::SkipLevel, "Level2"},
                          {Key::F4, Hack::Win, "Level2"},
                          {Key::F5, Hack::Lose, "Test"},
                          {Key::F6, Hack::StartTutorial, "Test"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(TraceName(c.hack));
        Gloopa::GameManager::ResetStaticsForTests();
        LoadNow("Test");
        Frames();
        // The key is set again on each pass so that its removal can be seen: StartTutorial has to
        // delete it, and the other three cheats have to leave it alone.
        prefs().SetInt(Gloopa::CanvasManager::kTutorialKey, 1);
        loads.clear();
        hacks.clear();
        Tap({c.key});
        EXPECT_EQ(hacks, std::vector<Hack>{c.hack});
        // The list was cleared after LoadNow, so its one entry is the cheat's own load. The
        // assertion also protects the index below.
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0], c.loaded);
        EXPECT_EQ(prefs().HasKey(Gloopa::CanvasManager::kTutorialKey), c.hack != Hack::StartTutorial);
    }
}

TEST_F(CheatKeysTemplateTest, MoreLivesChangesNothing) {
    Gloopa::CurrencyManager::SetCurrency(40);
    Tap({Key::F1});
    EXPECT_EQ(hacks, std::vector<Hack>{Hack::MoreLives});
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(Gloopa::CurrencyManager::Currency(), 40);
}

// The developer sample scene: console, panel with the frame-rate display and
// cheat keys, all working together.
TEST_F(HackerHelperTest, DevToolsSceneShowsCheatsInTheConsole) {
    UseSceneFiles();
    std::vector<std::string> build = world->buildList();
    build.push_back("DevTools");
    // The sample scene is appended to the build list before it is loaded by name; the scene name
    // checked below shows that the load really happened.
    world->SetBuildList(build);
    // The error count is compared with its value before the load, so errors logged earlier do not
    // fail the test.
    const int errorsBefore = Log::ErrorCount();
    LoadNow("DevTools");
    ASSERT_EQ(ActiveSceneName(), "DevTools");
    EXPECT_EQ(Log::ErrorCount(), errorsBefore);
    Frames();
    ASSERT_NE(world->FindObjectOfType<FPSDisplay>(), nullptr);
    ASSERT_NE(world->FindObjectOfType<MorvoUtils::DebugCanvas>(true), nullptr);
    auto* console = world->FindObjectOfType<MorvoUtils::DebugConsole>();
    ASSERT_NE(console, nullptr);

    Tap({Key::F1});
    EXPECT_EQ(hacks, std::vector<Hack>{Hack::MoreLives});
    // Position 0 requires the cheat's entry to open the console text, complete with its line
    // ending.
    EXPECT_EQ(console->logText.Get()->text.rfind("HackHelper: MoreLives\r\n\n", 0), 0u)
        << console->logText.Get()->text;
    // No coin balance in this scene: the saved one grows all the same.
    prefs().SetInt("Currency", 7);
    Tap({Key::F2});
    EXPECT_EQ(prefs().GetInt("Currency"), 107);
}
