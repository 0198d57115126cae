// Level progression: which scene is loaded, what is stored, the replay phase
// and the chapter arithmetic.
#include "game/progress/game_manager.h"

#include <set>

#include "game/game_fixture.h"
#include "game/progress/level.h"

namespace {

using Gloopa::GameManager;

// Level names are numbered straight through all chapters: {3, 3} gives level1 to level3 and then
// level4 to level6. A size of 0 makes an empty chapter and uses up no number.
Gloopa::AllChapters Chapters(std::vector<int> sizes) {
    Gloopa::AllChapters all;
    int n = 0;
    for (int size : sizes) {
        Gloopa::Chapter c;
        for (int i = 0; i < size; ++i) c.levels.push_back("levels/level" + std::to_string(++n));
        all.chapters.push_back(c);
    }
    return all;
}

// The fields below are the settings of the manager that a scene will build. They are read while
// the scene loads, so a test must change them before LoadNow; later changes do not reach a manager
// already made.
class GameManagerTest : public game_testing::GameFixture {
  public:
    Gloopa::AllChapters chapters = Chapters({3, 3});
    bool uniqueScene = false;
    std::string uniqueSceneName;
    int qtyOfLevelsInRandomChapters = 5;
    std::vector<std::string> spawned;

    void SetUp() override {
        GameFixture::SetUp();
        GameManager::ResetStaticsForTests();
        // The default only notes the name and returns null, so no level object appears. Tests that
        // need a real clone put their own function in its place.
        GameManager::SpawnLevelTemplate = [this](const std::string& name) -> platform::SceneObject* {
            spawned.push_back(name);
            return nullptr;
        };
        // Captures the fixture and not the values, which is why a test may still change chapters
        // or uniqueScene after SetUp.
        auto boot = [this](platform::World& w, platform::Scene& s) {
            auto* gm = w.CreateObjectIn(s, "GameManager")->AddComponent<GameManager>();
            gm->allChapters = chapters;
            gm->uniqueScene = uniqueScene;
            gm->uniqueSceneName = uniqueSceneName;
            gm->qtyOfLevelsInRandomChapters = qtyOfLevelsInRandomChapters;
        };
        scenes["Boot"] = boot;
        // A level scene begun on its own carries a manager too (as when a
        // developer starts in it); the run's first manager stays in charge.
        for (int i = 1; i <= 12; ++i) {
            // The builder is captured by value because the local variable is gone once SetUp
            // returns, while the scenes are built later.
            scenes["Level" + std::to_string(i)] = [boot](platform::World& w, platform::Scene& s) {
                boot(w, s);
                w.CreateObjectIn(s, "Level")->AddComponent<Gloopa::Level>();
            };
        }
        // A level scene whose name ends in no number, for the warning test.
        scenes["LevelX"] = boot;
        Record(GameManager::OnInitialization);
        Record(GameManager::OnLoadingScene);
    }
    void TearDown() override {
        // The function holds a pointer to this fixture and sits in a static, so it must be cleared
        // before the fixture is destroyed.
        GameManager::SpawnLevelTemplate = nullptr;
        GameFixture::TearDown();
        GameManager::ResetStaticsForTests();
    }
    // With actual left at -1 the second key is not written at all, which differs from storing a 0.
    void Store(int current, int actual = -1) {
        prefs().SetInt("CurrentLevel", current);
        if (actual >= 0) prefs().SetInt("ActualCurrentLevel", actual);
    }
};

// An empty store advances to index 1. Scene names count from 1 and indexes from 0, so index 1
// opens "Level2".
TEST_F(GameManagerTest, FreshStoreInBootSceneLoadsTheSecondLevel) {
    LoadNow("Boot");
    EXPECT_EQ(ActiveSceneName(), "Level2");
    EXPECT_EQ(GameManager::CurrentLevel, 1);
    EXPECT_EQ(GameManager::ActualCurrentLevel, 1);
    EXPECT_EQ(GameManager::LevelCount, 6);
    EXPECT_TRUE(GameManager::FirstLevelInSession);
    EXPECT_EQ(prefs().GetInt("CurrentLevel", -1), 1);
    EXPECT_EQ(prefs().GetInt("ActualCurrentLevel", -1), 1);
    // Both events once per run, the scene being the one active at creation.
    ASSERT_EQ(Count("GameManager.OnInitialization"), 1);
    ASSERT_EQ(Count("GameManager.OnLoadingScene"), 1);
    // Text arguments are recorded with their quotes, hence the escaped ones around Boot.
    EXPECT_EQ(Of("GameManager.OnLoadingScene")[0].args, (std::vector<std::string>{"\"Boot\"", "6"}));
    EXPECT_LT(IndexOf("GameManager.OnInitialization"), IndexOf("GameManager.OnLoadingScene"));
}

// The stored 4 stays as it is and no other scene is loaded, because a run begun in a level scene
// does not advance. The actual level is taken from the scene's name.
TEST_F(GameManagerTest, RunBegunInALevelSceneKeepsIt) {
    Store(4);
    LoadNow("Level3");
    EXPECT_EQ(ActiveSceneName(), "Level3");
    EXPECT_EQ(loads, (std::vector<std::string>{"Level3"}));
    EXPECT_EQ(GameManager::ActualCurrentLevel, 3);  // the number as written
    EXPECT_EQ(GameManager::CurrentLevel, 4);
    EXPECT_FALSE(Logged("Error finding actual level loaded"));
}

TEST_F(GameManagerTest, LevelSceneWithoutNumberWarnsAndGoesOn) {
    LoadNow("LevelX");
    EXPECT_TRUE(Logged("Error finding actual level loaded"));
    EXPECT_EQ(ActiveSceneName(), "LevelX");
    EXPECT_EQ(GameManager::ActualCurrentLevel, 1);
    EXPECT_EQ(Count("GameManager.OnLoadingScene"), 1);
}

TEST_F(GameManagerTest, SecondManagerRemovesItselfAndTheFirstStays) {
    LoadNow("Boot");  // then Level2, which carries its own manager
    GameManager* first = GameManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    // The manager lives in the persistent scene, which is how it outlasts the level loads that
    // follow.
    EXPECT_EQ(first->gameObject()->scene(), &world->PersistentScene());
    Frames(1);
    // The load is carried out in the next frame, so the active scene is checked only after
    // Frames(1).
    GameManager::LoadLevel(0, false);
    Frames(1);
    EXPECT_EQ(ActiveSceneName(), "Level3");
    EXPECT_EQ(GameManager::Instance.Get(), first);
    EXPECT_EQ(world->FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(Count("GameManager.OnInitialization"), 1);
}

TEST_F(GameManagerTest, AdvancingStoresTheCountersBeforeLoading) {
    LoadNow("Boot");
    GameManager::LoadLevel(0, false);
    Frames(1);
    EXPECT_EQ(ActiveSceneName(), "Level3");
    EXPECT_EQ(GameManager::CurrentLevel, 2);
    EXPECT_FALSE(GameManager::FirstLevelInSession);
    EXPECT_EQ(prefs().GetInt("CurrentLevel"), 2);
    EXPECT_EQ(prefs().GetInt("ActualCurrentLevel"), 2);
}

// The load count rises by exactly one while both counters and their stored values stay at 1. Only
// the first-level flag changes.
TEST_F(GameManagerTest, RestartReloadsTheSameSceneAndTouchesNothing) {
    LoadNow("Boot");
    const int loadsBefore = world->loadsDone();
    GameManager::RestartLevel();
    Frames(1);
    EXPECT_EQ(world->loadsDone(), loadsBefore + 1);
    EXPECT_EQ(ActiveSceneName(), "Level2");
    EXPECT_FALSE(GameManager::FirstLevelInSession);
    EXPECT_EQ(GameManager::CurrentLevel, 1);
    EXPECT_EQ(prefs().GetInt("CurrentLevel"), 1);
    EXPECT_EQ(prefs().GetInt("ActualCurrentLevel"), 1);
}

TEST_F(GameManagerTest, ReplayPhaseDrawsAnotherAuthoredLevelEachTime) {
    chapters = Chapters({4, 6});  // 10 levels
    // A run begun in "Level10" keeps the stored 9, so the first advance reaches 10, the level
    // count, and the draws begin there.
    Store(9);
    LoadNow("Level10");
    // Starts at 10, the number in the scene's name, which lies outside the drawn range. The check
    // against a repeat therefore begins to bite with the second draw.
    int previous = GameManager::ActualCurrentLevel;
    for (int i = 0; i < 30; ++i) {
        GameManager::LoadLevel(0, false);
        Frames(1);
        const int drawn = GameManager::ActualCurrentLevel;
        // The progress counter goes on by one per level while the drawn index jumps about, so the
        // two part ways in this phase.
        EXPECT_EQ(GameManager::CurrentLevel, 10 + i);
        EXPECT_GE(drawn, 1);
        EXPECT_LT(drawn, 10);
        EXPECT_NE(drawn, previous);
        EXPECT_EQ(ActiveSceneName(), "Level" + std::to_string(drawn + 1));
        EXPECT_EQ(prefs().GetInt("ActualCurrentLevel"), drawn);
        previous = drawn;
    }
}

// With 20 authored levels the stored 25 is already in the replay phase. The counter still moves on
// to 26, but no new level is drawn: the stored index 7 opens "Level8".
TEST_F(GameManagerTest, StartOfRunInReplayPhaseResumesTheStoredLevel) {
    chapters = Chapters({10, 10});
    Store(25, 7);
    LoadNow("Boot");
    EXPECT_EQ(ActiveSceneName(), "Level8");
    EXPECT_EQ(GameManager::CurrentLevel, 26);
    EXPECT_EQ(GameManager::ActualCurrentLevel, 7);
    EXPECT_EQ(prefs().GetInt("CurrentLevel"), 26);
}

// Candidates run from firstRandomLevel up to, but not including, the number of authored levels.
struct ReplayCase {
    std::vector<int> chapters;
    int firstRandomLevel;
    int actual;
    int expected;
};

class ReplayDrawTest : public GameManagerTest, public ::testing::WithParamInterface<ReplayCase> {};

// Ranges with a single candidate: the draw returns it at once rather than
// searching for another forever.
TEST_P(ReplayDrawTest, SingleCandidateIsReturned) {
    const ReplayCase& c = GetParam();
    chapters = Chapters(c.chapters);
    LoadNow("Level1");
    // The scene builder does not set this field, so it is set on the live manager after the load.
    // The two statics follow here as well, because start-up writes them itself.
    world->FindObjectOfType<GameManager>()->firstRandomLevel = c.firstRandomLevel;
    // Puts the next advance beyond the authored levels, so LoadLevel has to draw. For {3} with
    // first level 5 the range from 5 to 3 is empty, and the result is 3 - 1 = 2, scene "Level3".
    GameManager::CurrentLevel = GameManager::LevelCount;
    GameManager::ActualCurrentLevel = c.actual;
    GameManager::LoadLevel(0, false);
    Frames(1);
    EXPECT_EQ(GameManager::ActualCurrentLevel, c.expected);
    EXPECT_EQ(ActiveSceneName(), "Level" + std::to_string(c.expected + 1));
}

INSTANTIATE_TEST_SUITE_P(Ranges, ReplayDrawTest,
                         ::testing::Values(ReplayCase{{1}, 1, 1, 1},  // one level: always index 1
                                           ReplayCase{{2}, 1, 1, 1},  // [1, 2) holds only the current one
                                           ReplayCase{{3}, 2, 2, 2},  // [2, 3) likewise
                                           ReplayCase{
                                               {3}, 5, 0, 2}));  // empty range: the last authored level

TEST_F(GameManagerTest, SaveLevelStoresWithoutLoading) {
    LoadNow("Level1");
    const int loadsBefore = world->loadsDone();
    GameManager::CurrentLevel = 4;
    GameManager::SaveLevel();
    // Gives a load that was wrongly asked for the chance to happen, so that the unchanged count
    // means something.
    Frames(1);
    EXPECT_EQ(world->loadsDone(), loadsBefore);
    EXPECT_EQ(prefs().GetInt("CurrentLevel"), 4);
    // Saving also sets the actual level to the current one, so both stored keys end at 4.
    EXPECT_EQ(GameManager::ActualCurrentLevel, 4);
    EXPECT_EQ(prefs().GetInt("ActualCurrentLevel"), 4);
}

TEST_F(GameManagerTest, SingleSceneModeClonesTheLevelTemplates) {
    uniqueScene = true;
    uniqueSceneName = "LevelMono";
    GameManager::SpawnLevelTemplate = [this](const std::string& name) {
        spawned.push_back(name);
        platform::SceneObject* o = world->CreateObject(name);
        o->AddComponent<Gloopa::Level>();
        return o;
    };
    LoadNow("Boot");
    EXPECT_EQ(ActiveSceneName(), "LevelMono");
    // In this mode the first run starts at index 0 and clones levels/level1, whereas the separate
    // scenes start at index 1.
    EXPECT_EQ(GameManager::ActualCurrentLevel, 0);
    EXPECT_EQ(spawned, (std::vector<std::string>{"levels/level1"}));

    GameManager::LoadLevel(0, false);
    Frames(1);
    EXPECT_EQ(ActiveSceneName(), "LevelMono");
    EXPECT_EQ(prefs().GetInt("ActualCurrentLevel"), 1);
    // The same scene is loaded again for index 1, and the next template is cloned into it.
    EXPECT_EQ(spawned, (std::vector<std::string>{"levels/level1", "levels/level2"}));
    // The scene that carries its own level gets no clone.
    EXPECT_EQ(world->FindObjectsOfType<Gloopa::Level>().size(), 1u);
}

// A manager added in code (not by a scene load) gets no notification for the
// scene it was made in; the scene it asks for must still receive its level.
TEST_F(GameManagerTest, ManagerMadeOutsideALoadStillFillsTheSceneItAsksFor) {
    scenes["Test"] = [](platform::World&, platform::Scene&) {};
    LoadNow("Test");
    GameManager::SpawnLevelTemplate = [this](const std::string& name) {
        spawned.push_back(name);
        platform::SceneObject* o = world->CreateObject(name);
        o->AddComponent<Gloopa::Level>();
        return o;
    };
    // The build holds Awake back until the fields are set.
    world->BeginBuild();
    auto* gm = world->CreateObject("GameManager")->AddComponent<GameManager>();
    // Set by hand because the fixture's fields reach a manager only through the scene builder.
    gm->allChapters = chapters;
    gm->uniqueScene = true;
    gm->uniqueSceneName = "LevelMono";
    world->EndBuild();
    Frames(1);
    EXPECT_EQ(ActiveSceneName(), "LevelMono");
    EXPECT_EQ(spawned, (std::vector<std::string>{"levels/level1"}));
}

TEST_F(GameManagerTest, StoredLevelIndexPastTheTablesPlaysTheLastLevelWithOneWarning) {
    uniqueScene = true;
    uniqueSceneName = "LevelMono";
    GameManager::SpawnLevelTemplate = [this](const std::string& name) {
        spawned.push_back(name);
        return world->CreateObject(name);
    };
    prefs().SetInt("ActualCurrentLevel", 6);  // LevelCount is 6
    // The log's counter runs on across tests, so only the difference is compared.
    const int warnings = platform::Log::WarningCount();
    LoadNow("Boot");
    // Six levels have the indexes 0 to 5, so the stored 6 falls back to 5, whose template is
    // levels/level6.
    EXPECT_EQ(spawned, (std::vector<std::string>{"levels/level6"}));
    EXPECT_EQ(platform::Log::WarningCount() - warnings, 1);
    EXPECT_TRUE(
        Logged("Stored \"ActualCurrentLevel\" 6 is not a level index (there are 6); using 5 instead."));
    EXPECT_EQ(prefs().GetInt("ActualCurrentLevel", -1), 5) << "saved so: the next start does not warn again";
}

// Levels, chapters and indexes in a chapter all count from 0. The field perVirtualChapter is the
// size of the chapters that follow the authored ones.
struct ChapterCase {
    std::vector<int> chapters;
    int perVirtualChapter;
    int level;
    int chapter;
    int index;
};

class ChapterArithmeticTest : public GameManagerTest, public ::testing::WithParamInterface<ChapterCase> {};

// Each row is checked twice: with the level passed in, and through the forms without an argument,
// which use CurrentLevel.
TEST_P(ChapterArithmeticTest, WalksAuthoredThenVirtualChapters) {
    const ChapterCase& c = GetParam();
    chapters = Chapters(c.chapters);
    qtyOfLevelsInRandomChapters = c.perVirtualChapter;
    LoadNow("Level1");
    EXPECT_EQ(GameManager::GetChapterNumber(c.level), c.chapter);
    EXPECT_EQ(GameManager::GetLevelIndexInChapter(c.level), c.index);
    GameManager::CurrentLevel = c.level;
    EXPECT_EQ(GameManager::GetChapterNumber(), c.chapter);
    EXPECT_EQ(GameManager::GetLevelIndexInChapter(), c.index);
}

// Level 14 with {3, 3} and 5: taking off the 6 authored levels leaves 8, and 8 / 5 = 1 with 3 over
// gives chapter 2 + 1 = 3, index 3. In {3, 0, 2} level 3 passes over the empty chapter into
// chapter 2. A negative level counts as the very first.
INSTANTIATE_TEST_SUITE_P(Tables, ChapterArithmeticTest,
                         ::testing::Values(ChapterCase{{3, 3}, 5, 2, 0, 2}, ChapterCase{{3, 3}, 5, 3, 1, 0},
                                           ChapterCase{{3, 3}, 5, 6, 2, 0}, ChapterCase{{3, 3}, 5, 11, 3, 0},
                                           ChapterCase{{3, 3}, 5, 14, 3, 3},
                                           ChapterCase{{3, 0, 2}, 5, 3, 2, 0},
                                           ChapterCase{{3, 3}, 5, -2, 0, 0},
                                           // below 1 counts as chapters of one level
                                           ChapterCase{{3, 3}, 0, 8, 4, 0},
                                           ChapterCase{{3, 3}, -3, 7, 3, 0}));

TEST_F(GameManagerTest, CurrentChapterLevelCount) {
    chapters = Chapters({3, 4});
    qtyOfLevelsInRandomChapters = 5;
    LoadNow("Level1");
    // The pairs sit on both sides of each border: levels 0 to 2 are in the chapter of 3, levels 3
    // to 6 in the chapter of 4, and from 7 on the virtual size of 5 holds.
    const std::vector<std::pair<int, int>> cases = {{0, 3}, {2, 3}, {3, 4}, {6, 4}, {7, 5}, {40, 5}};
    for (auto [level, count] : cases) {
        GameManager::CurrentLevel = level;
        EXPECT_EQ(GameManager::GetCurrentChapterLevelCount(), count) << "level " << level;
    }
}

}  // namespace
