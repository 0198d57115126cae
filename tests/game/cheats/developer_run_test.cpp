// A developer run (--dev) over the shipped level scenes: the console, the
// panel with the frame rate and the cheat keys are in every scene, once, and
// each cheat does in a level what playing would do.
#include <gtest/gtest.h>

#include "game/ball/ball_movement.h"
#include "game/cheats/developer_tools.h"
#include "game/cheats/hacker_helper.h"
#include "game/game_fixture.h"
#include "game/interface/canvas_manager.h"
#include "game/progress/currency_manager.h"
#include "game/progress/game_manager.h"
#include "game/stage/gameplay_manager.h"
#include "maker/extensions/fps_display.h"
#include "maker/morvo_utils/debug_canvas.h"
#include "maker/morvo_utils/debug_console.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_layout.h"

using namespace platform;
using namespace Gloopa;

namespace {

// Opens a shipped scene with the developer tools in it and records the result events by name, so a
// test can tap a cheat key, run frames and count what was raised. The game's statics are reset
// before and after a test, since they would otherwise carry one test's progress into the next.
class DeveloperRun : public game_testing::GameFixture {
  public:
    void SetUp() override {
        GameFixture::SetUp();
        GameManager::ResetStaticsForTests();
        UseSceneFiles();
        Record(GameplayManager::OnLevelEnded);
        Record(GameplayManager::OnBallHitSpike);
        Record(CurrencyManager::OnCurrencyUpdate);
    }
    void TearDown() override {
        GameFixture::TearDown();
        GameManager::ResetStaticsForTests();
    }
    /// A level as a --dev run shows it, played past the start screen.
    void OpenLevel(const std::string& scene) {
        // The store is filled before the scene loads because the coin manager takes its balance
        // from there; the tests below count on these 20 coins.
        prefs().SetInt("Currency", 20);
        prefs().SetInt("CurrentLevel", 1);  // where a fresh profile plays Level2
        LoadNow(scene);
        SpawnDeveloperTools(*world);
        Frames(2);
        // Space leaves the start screen. Without it the level would still be waiting when a cheat
        // key is tapped.
        world->input().Tap(Key::Space);
        Seconds(1.f);
    }
    // A missing object counts as off, so expecting false here does not prove that the path exists.
    bool On(const std::string& path) const {
        SceneObject* o = world->Find(path);
        return o && o->activeInHierarchy();
    }
    template <class T>
    size_t CountOf() const {
        // Passing true asks for inactive objects as well, so a hidden duplicate would be counted
        // too.
        return world->FindObjectsOfType<T>(true).size();
    }
};

}  // namespace

TEST_F(DeveloperRun, ToolsAreInEverySceneOnce) {
    OpenLevel("Level2");
    for (const char* next : {"Level3", "Level2"}) {
        SCOPED_TRACE(next);
        LoadNow(next);
        // The return value is the number of tools placed. Zero means that the load left the set
        // from OpenLevel's scene in place or brought its own, and the spawn found it.
        EXPECT_EQ(SpawnDeveloperTools(*world), 0) << "nothing is placed twice";
        Frames(2);
        EXPECT_EQ(CountOf<MorvoUtils::DebugConsole>(), 1u);
        EXPECT_EQ(CountOf<MorvoUtils::DebugCanvas>(), 1u);
        EXPECT_EQ(CountOf<FPSDisplay>(), 1u);
        EXPECT_EQ(CountOf<HackerHelper>(), 1u);
        // The balance is read again on each pass because it carries over the loads: 20 becomes 120
        // in Level3, then 120 becomes 220 in Level2.
        const int coins = CurrencyManager::Currency();
        world->input().Tap(Key::F2);
        Frames(1);
        EXPECT_EQ(CurrencyManager::Currency(), coins + 100) << "the cheat keys still work";
    }
}

TEST_F(DeveloperRun, MoreCurrencyCreditsTheBalanceAndTheStore) {
    OpenLevel("Level2");
    world->input().Tap(Key::F2);
    Frames(1);
    EXPECT_EQ(CurrencyManager::Currency(), 120);
    EXPECT_EQ(prefs().GetInt("Currency"), 120);
    ASSERT_GE(Count("CurrencyManager.OnCurrencyUpdate"), 1);
    // The manager also announces its balance when it starts, so the newest record is the one that
    // belongs to the cheat. The assertion above keeps back() off an empty list.
    EXPECT_EQ(Of("CurrencyManager.OnCurrencyUpdate").back().args, (std::vector<std::string>{"20", "120"}));
}

TEST_F(DeveloperRun, WinRunsTheVictoryAndPaysTheLevelsCoins) {
    OpenLevel("Level2");
    // Stands for three coins picked up in play, so the win has to bring the balance from 20 to 23.
    GameplayManager::Instance()->levelCurrencyCollected = 3;
    const size_t loadsBefore = loads.size();
    world->input().Tap(Key::F4);
    Frames(1);
    EXPECT_EQ(Count("GameplayManager.OnLevelEnded"), 1);
    EXPECT_TRUE(GameplayManager::LevelEnded());
    EXPECT_TRUE(On("Canvas/NextLevelScreen"));
    EXPECT_FALSE(BallMovement::Instance()->inputActive);
    // The result screen is up one frame after the key, but the button and the payout are read only
    // once the end sequence has had its time.
    Seconds(7.f);
    EXPECT_TRUE(On("Canvas/NextLevelScreen/NextButton"));
    EXPECT_EQ(CurrencyManager::Currency(), 23);
    EXPECT_EQ(prefs().GetInt("CurrentLevel"), 2) << "the win is saved like a played one";
    EXPECT_EQ(loads.size(), loadsBefore) << "no level skipped: Next is the player's";
    world->input().Tap(Key::F4);
    Frames(1);
    EXPECT_EQ(Count("GameplayManager.OnLevelEnded"), 1) << "a won level is not won again";
    // The console over the game lets a finger reach the next button.
    const Vec2 next =
        ui::ScreenRectOf(world->Find("Canvas/NextLevelScreen/NextButton")->GetComponent<RectTransform>())
            .center();
    // Press and release fall in separate frames, so the button sees the touch go down and come up
    // as two steps.
    world->input().Press(next);
    Frames(1);
    world->input().Release(next);
    Frames(2);
    // An assertion, because back() needs an entry. The saved level is now 2; as 1 plays Level2, 2
    // leads to Level3.
    ASSERT_EQ(loads.size(), loadsBefore + 1);
    EXPECT_EQ(loads.back(), "Level3");
}

TEST_F(DeveloperRun, LoseKillsTheBallAndShowsTheRetryScreen) {
    OpenLevel("Level2");
    const size_t loadsBefore = loads.size();
    world->input().Tap(Key::F5);
    Frames(1);
    EXPECT_EQ(Count("GameplayManager.OnBallHitSpike"), 1);
    EXPECT_TRUE(On("Canvas/RetryScreen"));
    EXPECT_TRUE(BallMovement::Instance()->rb->isKinematic) << "frozen where it died";
    EXPECT_EQ(loads.size(), loadsBefore) << "the player retries";
}

// A cheat on a finished level does nothing: no second result, no second screen.
TEST_F(DeveloperRun, WinOrLoseOnAFinishedLevelDoesNothing) {
    struct Case {
        Key first, second;
    };
    for (Case c : {Case{Key::F5, Key::F4}, Case{Key::F4, Key::F5}}) {
        SCOPED_TRACE(c.first == Key::F4 ? "lose after a win" : "win after a loss");
        // Results recorded in the first pass would otherwise be added to the counts of the second.
        raised.clear();
        OpenLevel("Level2");
        const size_t loadsBefore = loads.size();
        world->input().Tap(c.first);
        Frames(2);
        const int ended = Count("GameplayManager.OnLevelEnded"),
                  died = Count("GameplayManager.OnBallHitSpike");
        // Exactly one result shows that the first cheat worked, and which one: F5 gives ended 0
        // and died 1, F4 the reverse. The screens expected below are derived from these two
        // numbers.
        ASSERT_EQ(ended + died, 1);
        world->input().Tap(c.second);
        Frames(2);
        EXPECT_EQ(Count("GameplayManager.OnLevelEnded"), ended);
        EXPECT_EQ(Count("GameplayManager.OnBallHitSpike"), died);
        EXPECT_EQ(On("Canvas/RetryScreen"), died == 1);
        EXPECT_EQ(On("Canvas/NextLevelScreen"), ended == 1);
        EXPECT_EQ(loads.size(), loadsBefore) << "nothing reloads either";
    }
}

// On the start screen a tap on a developer button (DEV, the console's Log,
// Alpha and Copy) acts on that button alone: the level does not start.
TEST_F(DeveloperRun, DeveloperButtonsOnTheStartScreenLeaveItUp) {
    // The scene is opened by hand here because OpenLevel taps Space, which would take the start
    // screen away before the buttons are tried.
    prefs().SetInt("CurrentLevel", 1);
    LoadNow("Level2");
    SpawnDeveloperTools(*world);
    Frames(2);
    ASSERT_TRUE(On("Canvas/StartScreen"));
    Transform* console = world->FindObjectOfType<MorvoUtils::DebugConsole>(true)->transform();
    // The DebugCanvas component sits on a child of the panel; its parent is the object that holds
    // both DevButton and DebugPanel.
    Transform* panel = world->FindObjectOfType<MorvoUtils::DebugCanvas>(true)->transform()->parent();
    // The assertion returns from the lambda alone. A missing button is therefore reported as a
    // failure and the loop goes on to the next one.
    auto tap = [this](Transform* t) {
        ASSERT_NE(t, nullptr);
        const Vec2 c = ui::ScreenRectOf(t->gameObject()->GetComponent<RectTransform>()).center();
        world->input().Press(c);
        Frames(1);
        world->input().Release(c);
        Frames(2);
    };
    for (Transform* b : {console->Find("Panel/ToggleButton"), console->Find("Panel/AlphaButton"),
                         console->Find("Panel/CopyButton"), panel->Find("DevButton")}) {
        SCOPED_TRACE(b ? b->gameObject()->name() : "missing");
        tap(b);
        EXPECT_TRUE(On("Canvas/StartScreen"));
    }
    // DevButton is last in the loop and tapped once, so the panel it opens is still showing here.
    EXPECT_TRUE(panel->Find("DebugPanel")->gameObject()->activeInHierarchy())
        << "the DEV button did its own job";
}
