// Both chapter flows: the walk through the chapters and the looping chapter,
// what is stored, the random pool, a level scene opened on its own, and the
// level manager's announcements.
#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/level_management/monoscene/game_manager.h"
#include "game/level_management/monoscene/level_manager.h"
#include "game/level_management/multiscene/game_manager.h"
#include "game/level_management/multiscene/level_manager.h"
#include "platform/core/prefs_transaction.h"

namespace {

namespace Multi = Gloopa::MultisceneLevelManagement;
namespace Mono = Gloopa::MonosceneLevelManagement;

// Makes one slot per name, in the order given. An empty name gives a slot without a scene, which
// the manager fills from the random pool, and an empty list gives a chapter without slots.
Multi::Chapter SceneChapter(std::vector<std::string> scenes) {
    Multi::Chapter c;
    for (auto& s : scenes) c.ChapterSlots.push_back({s, false, ""});
    return c;
}

// Runs the scene flow on small scenes built in code: a boot scene holding the game manager, and
// level scenes holding nothing but a level manager.
class SceneFlowTest : public game_testing::GameFixture {
  public:
    // Handed to the game manager when "Game" loads. A test may therefore still change it after
    // SetUp, but must do so before LoadNow("Game").
    Multi::ChapterDB db;
    // Drives both debug switches of the manager, and like the database it is read when "Game"
    // loads. Tests that look for log lines need it on.
    bool debug = true;

    void SetUp() override {
        GameFixture::SetUp();
        // Two chapters of 2 and 1 slots, a looping chapter of 2.
        db.Chapters = {SceneChapter({"A1", "A2"}), SceneChapter({"B1"})};
        db.FinalLoopingChapter = SceneChapter({"L1", "L2"});
        // P1 and P2 belong to no chapter, so when one of them becomes active it can only have come
        // from the random pool.
        world->SetBuildList({"Game", "A1", "A2", "B1", "L1", "L2", "P1", "P2"});
        // The capture is of the fixture, not of the values, which is why later changes to db and
        // debug reach the manager at load time.
        scenes["Game"] = [this](platform::World& w, platform::Scene& s) {
            auto* gm = w.CreateObjectIn(s, "GameManager")->AddComponent<Multi::GameManager>();
            gm->chapterDB = db;
            gm->debugLevelManagement = debug;
            gm->debugAnalytics = debug;
        };
        for (const char* name : {"A1", "A2", "B1", "L1", "L2", "P1", "P2"})
            scenes[name] = [](platform::World& w, platform::Scene& s) {
                w.CreateObjectIn(s, "LevelManager")->AddComponent<Multi::LevelManager>();
            };
        // Count and Of on this event have entries to work with only from here on, so the recording
        // starts before a test loads its first scene.
        Record(Multi::GameManager::OnLoadingScene);
    }
    // Takes the path of the next button, then runs two frames so that the requested scene is
    // active before a check reads it.
    void Advance() {
        Multi::LevelManager::LoadNextLevel();
        Frames(2);
    }
    // The default of -1 is no valid chapter, slot or level number, so a key that was not written
    // fails the comparison instead of passing as 0.
    int Stored(const char* key) { return prefs().GetInt(key, -1); }
};

// The looping chapter has no index of its own in the list: a stored chapter equal to the number of
// chapters, here 2, stands for it. The fake level keeps counting while the slots wrap.
TEST_F(SceneFlowTest, StoredValuesFollowTheChaptersThenLoopTheFinalChapter) {
    struct Step {
        int chapter, slot, fake;
        const char* scene;
        bool randomizing;
    };
    // Each row after the first is one advance. From A2 at chapter 0 slot 1 there is no slot 2, so
    // chapter 1 slot 0 follows. From L2 at chapter 2 slot 1 the slot goes back to 0 while the
    // chapter stays 2, and the fake level goes from 5 to 6.
    const Step steps[] = {
        {0, 0, 1, "A1", false},  // first start
        {0, 1, 2, "A2", false}, {1, 0, 3, "B1", false}, {2, 0, 4, "L1", true},
        {2, 1, 5, "L2", true},  {2, 0, 6, "L1", true},
    };
    LoadNow("Game");
    Frames(2);
    for (size_t i = 0; i < std::size(steps); ++i) {
        // Row 0 is what the start itself loads, so no advance comes before it.
        if (i > 0) Advance();
        const Step& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(Stored("CurrentChapter"), s.chapter);
        EXPECT_EQ(Stored("CurrentChapterLevel"), s.slot);
        EXPECT_EQ(Stored("FakeLevel"), s.fake);
        EXPECT_EQ(ActiveSceneName(), s.scene);
        EXPECT_EQ(Multi::GameManager::Randomizing(), s.randomizing);
        // One announcement per load, the first one included. This is an ASSERT because back()
        // below needs at least one recorded entry.
        ASSERT_EQ(Count("MultisceneLevelManagement.GameManager.OnLoadingScene"), static_cast<int>(i) + 1);
        const auto ev = Of("MultisceneLevelManagement.GameManager.OnLoadingScene").back();
        // Recorded strings keep their quotes and numbers are bare, so step 1 compares with "A2" in
        // quotes and a plain 2.
        EXPECT_EQ(ev.args,
                  (std::vector<std::string>{"\"" + std::string(s.scene) + "\"", std::to_string(s.fake)}));
    }
    // Slot index first, then chapter index; "Random" while randomizing.
    EXPECT_TRUE(Logged("1-0 (A2)(Fake Level 2) being loaded"));
    EXPECT_TRUE(Logged("0-1 (B1)(Fake Level 3) being loaded"));
    EXPECT_TRUE(Logged("Random (L1)(Fake Level 6) being loaded"));
    EXPECT_TRUE(Logged("Initializing GameManager"));
    EXPECT_TRUE(Logged("GM - loading first scene"));
    EXPECT_TRUE(Logged("GM - loading scene A2"));
    EXPECT_EQ(prefs().GetString("LastLevel", "?"), "L1");
}

TEST_F(SceneFlowTest, RunThatNeverAdvancedStartsAgainFromTheFirstSlot) {
    LoadNow("Game");
    Frames(2);
    // The first load stores no last level; only an advance writes that key. The next start uses
    // its absence to tell a run that never moved on.
    EXPECT_EQ(prefs().GetString("LastLevel", "absent"), "absent");
    EXPECT_EQ(ActiveSceneName(), "A1");
    // The next start (a newer manager, the same store) begins at chapter 0
    // slot 0 again, as nothing was ever advanced; the fake level is kept.
    prefs().SetInt("CurrentChapter", 1);
    // Differs from the 1 the first start stored, so the check below shows the value being kept and
    // not written afresh.
    prefs().SetInt("FakeLevel", 4);
    LoadNow("Game");
    Frames(2);
    EXPECT_EQ(ActiveSceneName(), "A1");
    EXPECT_EQ(Stored("CurrentChapter"), 0);
    EXPECT_EQ(Stored("FakeLevel"), 4);
    // Loading "Game" a second time creates a second manager, and just one of the two may remain.
    EXPECT_EQ(world->FindObjectsOfType<Multi::GameManager>().size(), 1u);
}

// With two chapters, index 2 is the first one past the list, so the run is in the looping chapter
// from its first frame and slot 1 there is L2.
TEST_F(SceneFlowTest, StartPastTheLastChapterRandomizesAndLoadsTheLastLevel) {
    prefs().SetInt("CurrentChapter", 2);
    prefs().SetInt("CurrentChapterLevel", 1);
    prefs().SetInt("FakeLevel", 9);
    prefs().SetString("LastLevel", "L2");
    // Has to come before the load, since the boot scene copies the switch into the manager.
    debug = false;
    LoadNow("Game");
    Frames(2);
    EXPECT_TRUE(Multi::GameManager::Randomizing());
    EXPECT_EQ(ActiveSceneName(), "L2");
    EXPECT_EQ(Stored("FakeLevel"), 9);
    Advance();  // the looping chapter wraps to its first slot
    EXPECT_EQ(ActiveSceneName(), "L1");
    EXPECT_EQ(Stored("CurrentChapterLevel"), 0);
    EXPECT_EQ(Stored("CurrentChapter"), 2);
    EXPECT_TRUE(logLines.empty());  // the debug lines stay behind their switches
}

// The pool is asked when a slot names no scene. With P1 and P2 in the pool and P1 played last, a
// draw of P2 stands and a draw of P1 moves one entry on to P2, so the outcome is the same for
// either draw.
TEST_F(SceneFlowTest, EmptySlotDrawsFromThePoolAndStepsOncePastARepeat) {
    struct Case {
        std::vector<std::string> pool;
        std::string last;
        std::string expected;  // the same whatever the draw
        bool mayRepeat;
    };
    const Case cases[] = {
        {{"P1", "P2"}, "P1", "P2", false},  // a draw of P1 steps to P2
        {{"P1", "P2"}, "P2", "P1", false},  // a draw of the last entry wraps to the first
        {{"P1"}, "P1", "P1", true},         // one entry: the step lands on it again
    };
    for (const Case& c : cases) {
        // Several seeds per case check that the expected scene does not hang on one lucky draw.
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(c.last + " seed " + std::to_string(seed));
            // Starts each round on a rebuilt fixture. SetUp fills db with its default chapters, so
            // the chapters of the case have to be assigned after it, not before.
            TearDown();
            SetUp();
            world->random().Seed(seed);
            db.Chapters = {SceneChapter({"A1"})};
            db.FinalLoopingChapter = SceneChapter({""});
            db.RandomLevelsPool = c.pool;
            // One chapter only, so index 1 is already the looping chapter. The start reloads the
            // stored last level; it is the advance below that wraps to the same empty slot and
            // draws.
            prefs().SetInt("CurrentChapter", 1);
            prefs().SetInt("CurrentChapterLevel", 0);
            prefs().SetInt("FakeLevel", 3);
            prefs().SetString("LastLevel", c.last);
            LoadNow("Game");
            Frames(2);
            Advance();
            EXPECT_EQ(ActiveSceneName(), c.expected);
            // The drawn scene becomes the new last level, which is what the following draw is
            // compared with.
            EXPECT_EQ(prefs().GetString("LastLevel", ""), c.expected);
            if (c.mayRepeat) {
                EXPECT_TRUE(Logged("Would repeat random level"));
            }
        }
    }
}

// When no scene can be found the advance has to leave everything as it was: the level on screen
// stays and the fake level is not counted up.
TEST_F(SceneFlowTest, NothingToLoadStopsTheAdvance) {
    db.Chapters = {SceneChapter({"A1"}), SceneChapter({})};
    LoadNow("Game");
    Frames(2);
    Advance();  // into a chapter without slots
    EXPECT_EQ(ActiveSceneName(), "A1");
    EXPECT_EQ(Stored("FakeLevel"), 1);

    // An empty slot with an empty pool.
    TearDown();
    SetUp();
    // Slot 1 exists but names no scene, and this test leaves the pool empty, so there is nothing
    // to draw.
    db.Chapters = {SceneChapter({"A1", ""})};
    LoadNow("Game");
    Frames(2);
    Advance();
    EXPECT_EQ(ActiveSceneName(), "A1");
    EXPECT_EQ(Stored("FakeLevel"), 1);
}

// Banking moves the stored position at the moment of the win, while the position being played
// stays until the next load. The test checks both sides, then that Next does not move a second
// time.
TEST_F(SceneFlowTest, WinSavesTheWholeAdvanceAtOnceAndNextLoadsWhatWasSaved) {
    LoadNow("Game");
    Frames(2);
    Advance();
    Advance();  // on B1, the only slot of chapter 1
    ASSERT_EQ(ActiveSceneName(), "B1");
    {
        // As the win's coins are credited: coins and advance in one commit.
        platform::PrefsTransaction save;
        prefs().SetInt("Currency", 9);
        Multi::GameManager::BankNextLevel();
        Multi::GameManager::BankNextLevel();  // a second call moves nothing
    }
    // Read after the transaction has closed. B1 was chapter 1 slot 0 at fake level 3; its chapter
    // has no further slot, so the saved position is chapter 2 slot 0 at fake level 4.
    EXPECT_EQ(Stored("CurrentChapter"), 2);
    EXPECT_EQ(Stored("CurrentChapterLevel"), 0);
    EXPECT_EQ(Stored("FakeLevel"), 4);
    // Already names the scene to come, although it has not been loaded yet.
    EXPECT_EQ(prefs().GetString("LastLevel", ""), "L1");
    EXPECT_FALSE(Multi::GameManager::Randomizing()) << "the level on screen is still B1's";
    // The level on screen is still the won one: its number and slot.
    EXPECT_EQ(Multi::GameManager::PlayedPosition().fakeLevel, 3);
    EXPECT_EQ(Multi::GameManager::CurrentLevelInfo()->LevelScene, "B1");
    EXPECT_EQ(ActiveSceneName(), "B1");

    Advance();  // Next loads the saved slot, without moving again
    EXPECT_EQ(ActiveSceneName(), "L1");
    EXPECT_EQ(Stored("CurrentChapter"), 2);
    EXPECT_EQ(Stored("CurrentChapterLevel"), 0);
    // A second move would have given slot 1, fake level 5 and L2 here.
    EXPECT_EQ(Stored("FakeLevel"), 4);
    EXPECT_TRUE(Multi::GameManager::Randomizing());
    const auto ev = Of("MultisceneLevelManagement.GameManager.OnLoadingScene").back();
    EXPECT_EQ(ev.args, (std::vector<std::string>{"\"L1\"", "4"}));

    // A start after a kill on the win screen plays the saved level.
    LoadNow("Game");
    Frames(2);
    EXPECT_EQ(ActiveSceneName(), "L1");
    EXPECT_EQ(Stored("FakeLevel"), 4);
}

// At a start a chapter without slots is replaced, unlike during an advance, which stops there.
// From the stored 2, chapter 3 is one step away and chapter 0 two, so 3 is taken.
TEST_F(SceneFlowTest, StoredChapterWithoutSlotsPlaysTheNearestChapterThatHasSomeWarningOnce) {
    db.Chapters = {SceneChapter({"A1"}), SceneChapter({}), SceneChapter({}), SceneChapter({"B1"})};
    prefs().SetInt("CurrentChapter", 2);
    prefs().SetInt("CurrentChapterLevel", 0);
    prefs().SetInt("FakeLevel", -4);
    // Without a last level the run would count as never advanced and begin at chapter 0, and the
    // stored chapter would not be put to the test.
    prefs().SetString("LastLevel", "B1");
    debug = false;
    // The counter may hold warnings from earlier, so only the difference is compared.
    const int warnings = platform::Log::WarningCount();
    LoadNow("Game");
    Frames(2);
    EXPECT_EQ(ActiveSceneName(), "B1");
    EXPECT_TRUE(Logged("Stored \"CurrentChapter\" 2 is a chapter without slots; using 3 instead."));
    EXPECT_TRUE(Logged("Stored \"FakeLevel\" -4 is not a level number (they start at 1); using 1 instead."));
    Multi::GameManager::PlayedPosition();
    Multi::GameManager::CurrentLevelInfo();
    // One warning for each of the two corrected values. The corrected values are stored, so the
    // reads just above find nothing left to correct.
    EXPECT_EQ(platform::Log::WarningCount() - warnings, 2) << "saved so: read again, nothing to warn about";
    EXPECT_EQ(Stored("CurrentChapter"), 3);
    EXPECT_EQ(Stored("FakeLevel"), 1);
}

// The level scene brings in the boot scene by itself. The manager that arrives this way must not
// announce or load a level, or it would replace the scene that was opened.
TEST_F(SceneFlowTest, LevelOpenedOnItsOwnLoadsGameBesideItAndStaysActive) {
    LoadNow("B1");
    Frames(3);
    EXPECT_EQ(loads, (std::vector<std::string>{"B1", "Game"}));
    EXPECT_TRUE(Multi::GameManager::IsInstanced());
    EXPECT_EQ(ActiveSceneName(), "B1");
    EXPECT_EQ(Count("MultisceneLevelManagement.GameManager.OnLoadingScene"), 0);
    // The starting position is stored, not the place of B1 in the chapters: the opened scene is
    // not looked up.
    EXPECT_EQ(Stored("CurrentChapter"), 0);
    EXPECT_EQ(Stored("FakeLevel"), 1);
}

// Listeners of the win still see the level as not won, while those of the pause that follows see
// it won. The handlers read the flag while the event is being raised, so the recorded strings hold
// both the order and the state.
TEST_F(SceneFlowTest, WinRaisesItsEventBeforeTheFlagsThenPauses) {
    LoadNow("Game");
    Frames(2);
    std::vector<std::string> seen;
    auto a = Multi::LevelManager::OnWinGame.Subscribe(this, [&] {
        seen.push_back(std::string("win won=") + (Multi::LevelManager::GameIsWon() ? "1" : "0"));
    });
    auto b = Multi::LevelManager::OnPauseGame.Subscribe(this, [&] {
        seen.push_back(std::string("pause won=") + (Multi::LevelManager::GameIsWon() ? "1" : "0"));
    });
    EXPECT_TRUE(Multi::LevelManager::GameIsPaused());  // a level starts paused
    // Leaves the paused start first, so that the pause recorded below belongs to the win.
    Multi::LevelManager::PauseGame(false);
    EXPECT_FALSE(Multi::LevelManager::GameIsPaused());
    Multi::LevelManager::WinGame();
    EXPECT_EQ(seen, (std::vector<std::string>{"win won=0", "pause won=1"}));
    EXPECT_TRUE(Multi::LevelManager::GameIsPaused());
    EXPECT_FALSE(Multi::LevelManager::GameIsLost());
}

// --- single-scene flow ----------------------------------------------------------

Mono::Chapter DesignChapter(std::vector<std::string> names) {
    Mono::Chapter c;
    for (auto& n : names) {
        Mono::ChapterSlot s;
        // Only the name is filled in; it is how the tests tell which design is current.
        s.levelDesign.name = n;
        c.ChapterSlots.push_back(s);
    }
    return c;
}

// All levels of this flow share one level scene, so the active scene does not tell them apart and
// the tests compare the design name as well.
class SingleSceneFlowTest : public game_testing::GameFixture {
  public:
    Mono::ChapterDB db;
    void SetUp() override {
        GameFixture::SetUp();
        db.Chapters = {DesignChapter({"a0", "a1"}), DesignChapter({"b0", "b1", "b2"})};
        db.FinalLoopingChapter = DesignChapter({"l0", "l1", "l2"});
        world->SetBuildList({"GameMono", "LevelMono"});
        scenes["GameMono"] = [this](platform::World& w, platform::Scene& s) {
            // The database is copied into the manager at load time, so changes made before the
            // load still count.
            w.CreateObjectIn(s, "GameManager")->AddComponent<Mono::GameManager>()->chapterDB = db;
        };
        scenes["LevelMono"] = [](platform::World& w, platform::Scene& s) {
            w.CreateObjectIn(s, "LevelManager")->AddComponent<Mono::LevelManager>();
        };
        Record(Mono::GameManager::OnLoadingScene);
    }
    // The pointer may be null when there is no current design, and "none" turns that into a
    // readable mismatch.
    std::string Design() {
        const Gloopa::LevelDesign* d = Mono::GameManager::CurrentLevelDesign();
        return d ? d->name : "none";
    }
};

TEST_F(SingleSceneFlowTest, FirstStartSendsSlotZeroAndLoadsTheLevelScene) {
    LoadNow("GameMono");
    Frames(2);
    EXPECT_EQ(ActiveSceneName(), "LevelMono");
    EXPECT_EQ(prefs().GetInt("FakeLevel", -1), 1);
    ASSERT_EQ(Count("MonosceneLevelManagement.GameManager.OnLoadingScene"), 1);
    // The announced name is made from the slot index, which starts at 0, while the second argument
    // is the fake level, which starts at 1.
    EXPECT_EQ(raised[0].args, (std::vector<std::string>{"\"Level 0\"", "1"}));
    EXPECT_EQ(Design(), "a0");
}

// Unlike the scene flow, the stored position is used here although no last level is stored. Slot 2
// of chapter 1 is b2, announced as "Level 2" with fake level 5.
TEST_F(SingleSceneFlowTest, StoredPositionPicksTheDesignAndTheLoopIsPlayedInOrder) {
    prefs().SetInt("CurrentChapter", 1);
    prefs().SetInt("CurrentChapterLevel", 2);
    prefs().SetInt("FakeLevel", 5);
    LoadNow("GameMono");
    Frames(2);
    EXPECT_EQ(raised[0].args, (std::vector<std::string>{"\"Level 2\"", "5"}));
    EXPECT_EQ(Design(), "b2");
    std::vector<std::string> designs;
    for (int i = 0; i < 4; ++i) {
        Mono::LevelManager::LoadNextLevel();
        Frames(2);
        EXPECT_EQ(ActiveSceneName(), "LevelMono");
        designs.push_back(Design());
    }
    // b2 closes the last listed chapter, so the first advance enters the loop and the fourth wraps
    // to l0. Four advances take the fake level from 5 to 9.
    EXPECT_EQ(designs, (std::vector<std::string>{"l0", "l1", "l2", "l0"}));
    EXPECT_EQ(prefs().GetInt("CurrentChapter", -1), 2);
    EXPECT_EQ(prefs().GetInt("FakeLevel", -1), 9);
    EXPECT_FALSE(prefs().HasKey("LastLevel"));
}

TEST_F(SingleSceneFlowTest, WinSavesTheAdvanceAndTheLevelOnScreenKeepsItsDesignUntilNext) {
    prefs().SetInt("CurrentChapter", 0);
    prefs().SetInt("CurrentChapterLevel", 1);
    prefs().SetInt("FakeLevel", 2);
    LoadNow("GameMono");
    Frames(2);
    ASSERT_EQ(Design(), "a1");
    // a1 is the last slot of chapter 0, so the saved position becomes chapter 1 slot 0 and the
    // fake level goes from 2 to 3.
    Mono::GameManager::BankNextLevel();
    EXPECT_EQ(prefs().GetInt("CurrentChapter", -1), 1);
    EXPECT_EQ(prefs().GetInt("CurrentChapterLevel", -1), 0);
    EXPECT_EQ(prefs().GetInt("FakeLevel", -1), 3);
    EXPECT_EQ(Design(), "a1") << "the won level is still the one on screen";
    Mono::GameManager::ResetLevel();  // replaying it builds it again
    Frames(2);
    // The store already points to b0, so a reset that read the stored position would build the
    // wrong level here.
    EXPECT_EQ(Design(), "a1");
    Mono::LevelManager::LoadNextLevel();
    Frames(2);
    EXPECT_EQ(Design(), "b0");
    EXPECT_EQ(prefs().GetInt("FakeLevel", -1), 3) << "the win's advance, taken once";
    EXPECT_FALSE(prefs().HasKey("LastLevel"));
}

TEST_F(SingleSceneFlowTest, LevelSceneOpenedOnItsOwnIsReloadedByItsBootScene) {
    LoadNow("LevelMono");
    Frames(4);
    // The level scene is loaded twice: opened on its own it calls for the boot scene, whose
    // manager then loads the level in the usual way. The scene flow instead keeps the opened level
    // and adds the boot scene beside it.
    EXPECT_EQ(loads, (std::vector<std::string>{"LevelMono", "GameMono", "LevelMono"}));
    EXPECT_EQ(ActiveSceneName(), "LevelMono");
    // The level manager of the first load has to be gone once the second has arrived.
    EXPECT_EQ(world->FindObjectsOfType<Mono::LevelManager>().size(), 1u);
    EXPECT_EQ(world->FindObjectsOfType<Mono::GameManager>().size(), 1u);
}

}  // namespace
