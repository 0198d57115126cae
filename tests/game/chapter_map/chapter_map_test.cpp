// The main flow's chapter map in shipped levels: the chapter's name from the
// chapter table and its levels on the chapter progress bar on the start and
// win screens, the win moving the bar on, and the banner at a chapter's first
// level.
#include "game/chapter_map/chapter_map.h"

#include <gtest/gtest.h>

#include "game/interface/canvas_manager.h"
#include "game/shipped_scenes_fixture.h"
#include "game/stage/gameplay_manager.h"
#include "maker/vantrel/progress_bar/progress_bar_controller.h"
#include "platform/ui/text_label.h"

using namespace Gloopa;
using Vantrel::ProgressBar::ProgressBarController;
using Status = Vantrel::ProgressBar::ProgressIcon::ProgressionIcon::IconStatus;

namespace {

struct MapLevel : game_testing::ShippedScenesFixture {
    ChapterMap* map = nullptr;
    /// A launch whose saved counter is `counter`: the level after it is played.
    void Launch(int counter) {
        prefs().SetInt("TutorialShown", 1);
        prefs().SetInt(GameManager::kCurrentLevelKey, counter);
        GameManager::FirstLevelInSession = true;
        LoadNow("Level1");
        Frames(3);
        map = world->FindObjectOfType<ChapterMap>();
        ASSERT_NE(map, nullptr);
    }
    Status IconState(ProgressBarController* bar, int i) {
        return bar->progressionIcons[static_cast<size_t>(i)]->status;
    }
};

}  // namespace

TEST_F(MapLevel, ChapterNamesComeFromTheChapterTable) {
    Launch(0);
    const char* names[] = {"Meadow", "Candy", "Lagoon", "Twilight"};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(ChapterMap::ChapterName(c), names[c]);
    EXPECT_EQ(ChapterMap::ChapterName(4), "Chapter 5") << "the replay chapters past the table";
}

TEST_F(MapLevel, StartAndWinScreensShowTheChapterAndTheWinMovesTheBarOn) {
    Launch(8);  // the third level of Candy (7 levels)
    const ChapterMap::Place p = ChapterMap::Current();
    ASSERT_EQ(p.chapter, 1);
    ASSERT_EQ(p.index, 2);
    EXPECT_EQ(map->startName->text, "Chapter 2: Candy");
    ProgressBarController* bar = map->startBar.Get();
    ASSERT_TRUE(bar && bar->gameObject()->activeInHierarchy());
    EXPECT_EQ(bar->levelsAmount, 7);
    EXPECT_EQ(IconState(bar, 1), Status::Completed);
    EXPECT_EQ(IconState(bar, 2), Status::Current);
    EXPECT_EQ(IconState(bar, 3), Status::Normal);
    EXPECT_EQ(bar->firstLabelIcon, p.shown - p.index)
        << "icon 0 shows the number of the chapter's first level";
    EXPECT_FALSE(map->bannerShowing()) << "not a chapter's first level";

    GameplayManager::OnLevelEndedCurrency.Raise(4);
    Seconds(2.f);
    ProgressBarController* win = map->winBar.Get();
    ASSERT_TRUE(win && win->gameObject()->activeInHierarchy());
    EXPECT_EQ(map->winName->text, "Chapter 2: Candy");
    EXPECT_EQ(IconState(win, 2), Status::Completed);
    EXPECT_EQ(IconState(win, 3), Status::Current);
}

TEST_F(MapLevel, AChaptersFirstLevelIsAnnouncedWhenItStartsAndItsLastFillsTheBar) {
    Launch(6);  // the first level of Candy
    ASSERT_EQ(ChapterMap::Current().index, 0);
    EXPECT_FALSE(map->bannerShowing());
    world->FindObjectOfType<CanvasManager>()->DeactivateStartScreen();
    EXPECT_TRUE(map->bannerShowing());
    Seconds(map->bannerTime + 0.2f);
    EXPECT_FALSE(map->bannerShowing()) << "and goes";

    TearDown();
    SetUp();
    Launch(5);  // the last level of Meadow
    ASSERT_EQ(ChapterMap::Current().index, 5);
    GameplayManager::OnLevelEndedCurrency.Raise(4);
    Seconds(2.f);
    EXPECT_EQ(map->winName->text, "Meadow complete!");
    EXPECT_EQ(IconState(map->winBar.Get(), 5), Status::Completed);
    EXPECT_FLOAT_EQ(map->winBar->fill->fillAmount, 1.f);
}
