// The chapter progress bar, built from the game's own bar template: spacing,
// icon states and labels, the fill, and the passage to the next level.
#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "maker/vantrel/progress_bar/progress_bar_controller.h"
#include "platform/ui/canvas.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace {

using Vantrel::ProgressBar::ProgressBarController;
using Status = Vantrel::ProgressBar::ProgressIcon::ProgressionIcon::IconStatus;

// Gives each test a fresh bar instantiated from the template under a stretched canvas. The helpers
// read icons, labels and fill straight from the controller's fields, so a check sees what the bar
// would show at that moment.
class ProgressBarTest : public game_testing::GameFixture {
  public:
    ProgressBarController* bar = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        platform::SceneObject* canvas = world->CreateObject("Canvas");
        canvas->AddComponent<platform::RectTransform>()->StretchToParent();
        canvas->AddComponent<platform::Canvas>();
        platform::SceneObject* o =
            assets().InstantiateTemplate(*world, "flows/progress_bar", canvas->transform());
        // A fatal failure in SetUp keeps the test body from running, so the bodies use `bar`
        // without a null check.
        ASSERT_NE(o, nullptr);
        bar = o->GetComponent<ProgressBarController>();
        ASSERT_NE(bar, nullptr);
        // Statuses, Labels and IconOn index the icons without a bounds check, and the tests ask
        // for up to five.
        ASSERT_GE(bar->progressionIcons.size(), 5u);
    }
    void SetFillWidth(float w) { bar->fill->GetComponent<platform::RectTransform>()->sizeDelta.x = w; }
    std::vector<Status> Statuses(int n) const {
        std::vector<Status> out;
        for (int i = 0; i < n; ++i) out.push_back(bar->progressionIcons[static_cast<size_t>(i)]->status);
        return out;
    }
    // Reports "off" for a label whose object is inactive, whatever text it still holds. Kept text
    // must therefore be read from the label itself.
    std::vector<std::string> Labels(int n) const {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            const platform::TextLabel* l = bar->progressionIcons[static_cast<size_t>(i)]->labelNumber.Get();
            out.push_back(l->gameObject()->activeSelf() ? l->text : "off");
        }
        return out;
    }
    bool IconOn(int i) const {
        return bar->progressionIcons[static_cast<size_t>(i)]->gameObject()->activeSelf();
    }
    float Fill() const { return bar->fill->fillAmount; }
};

TEST_F(ProgressBarTest, SetupSpacesTheIconsOneFillStepApartAndUsesOnlyTheChaptersIcons) {
    SetFillWidth(800);
    bar->Setup(5, 0, 1);
    // Five levels leave four gaps, so a fill step is 800 / 4 = 200 wide. A spacing of 100 gives
    // that pitch when the icon takes up the other 100.
    EXPECT_FLOAT_EQ(bar->horizontalLayout->spacing, 100.f);
    for (int i = 0; i < static_cast<int>(bar->progressionIcons.size()); ++i) EXPECT_EQ(IconOn(i), i < 5) << i;
    const float steps[] = {0, 0.25f, 0.5f, 0.75f, 1};
    for (int c = 0; c < 5; ++c) {
        // The first argument is the number shown to the player, the second the zero-based place in
        // the chapter. Place 1 of 5 fills 1 / 4 = 0.25.
        bar->SetCurrentLevel(c + 1, c);
        EXPECT_FLOAT_EQ(Fill(), steps[c]) << c;
    }
}

TEST_F(ProgressBarTest, CurrentLevelSetsStatesLabelsAndFill) {
    bar->Setup(5, 0, 1);
    bar->SetCurrentLevel(7, 2);
    // Labels count outwards from the current icon: level 7 at place 2 makes the first label 7 - 2
    // = 5.
    EXPECT_EQ(Labels(5), (std::vector<std::string>{"5", "6", "7", "8", "9"}));
    EXPECT_EQ(Statuses(5), (std::vector<Status>{Status::Completed, Status::Completed, Status::Current,
                                                Status::Normal, Status::Normal}));
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    auto* icon = bar->progressionIcons[2].Get();
    EXPECT_TRUE(icon->currentIcon->activeSelf());
    EXPECT_FALSE(icon->completedIcon->activeSelf());
    EXPECT_EQ(icon->icon->color, icon->currentIconColor);
    EXPECT_TRUE(bar->progressionIcons[0]->completedIcon->activeSelf());
    EXPECT_EQ(bar->progressionIcons[4]->icon->color, bar->progressionIcons[4]->normalIconColor);

    bar->showIconsLabel = false;
    // With labels off the text must stay untouched: a rewrite would put 8 - 3 = 5 in place of
    // "keep".
    bar->progressionIcons[0]->labelNumber->SetText("keep");
    bar->SetCurrentLevel(8, 3);
    EXPECT_EQ(Labels(5), (std::vector<std::string>(5, "off")));
    EXPECT_EQ(bar->progressionIcons[0]->labelNumber->text, "keep");
}

TEST_F(ProgressBarTest, ZeroFakeLevelAndOutOfRangeChapterLevelAreLoggedAndShown) {
    bar->Setup(5, 0, 1);
    // Drops whatever was logged during setup, so the count below covers SetCurrentLevel alone.
    logLines.clear();
    bar->SetCurrentLevel(0, 0);
    EXPECT_EQ(
        std::count(logLines.begin(), logLines.end(), "Current FakeLevel must not be value less than zero"),
        1);
    EXPECT_EQ(Labels(2), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(Statuses(1)[0], Status::Current);

    // Place 5 is one past the last index, 4. No icon is current then, and the fill stops at 1
    // rather than 5 / 4.
    bar->SetCurrentLevel(12, 5);
    EXPECT_TRUE(Logged("ERROR: Chapter Level is greater than levelsAmount"));
    EXPECT_EQ(Statuses(5), std::vector<Status>(5, Status::Completed));
    EXPECT_FLOAT_EQ(Fill(), 1.f);
}

TEST_F(ProgressBarTest, PassageFromTheLastLevelStartsTheBarOverAtOnce) {
    bar->Setup(5, 4, 9);
    std::vector<std::string> calls;
    bar->OnBarCompleted = [&] { calls.push_back("completed"); };
    bar->OnFinishBarAnimation = [&] { calls.push_back("finished"); };
    bar->AnimateNextLevel(9, 4);
    // No time has passed since the call, so both callbacks ran inside AnimateNextLevel, completion
    // first.
    EXPECT_EQ(calls, (std::vector<std::string>{"completed", "finished"}));
    EXPECT_EQ(Labels(5), (std::vector<std::string>{"10", "11", "12", "13", "14"}));
    EXPECT_EQ(Statuses(1)[0], Status::Current);
    EXPECT_FLOAT_EQ(Fill(), 0.f);
}

// The checks fall at 0.2, 0.3, 0.55, 0.85 and 1.1 s. They bracket a pause before the icon
// completes, a 0.5 s fill from 3/4 to 4/4, and a second pause before the next icon becomes
// current. Changing either pause or the duration can move a check into the wrong phase.
TEST_F(ProgressBarTest, PassageCompletesTheIconGrowsTheFillThenMovesTheCurrentIcon) {
    bar->animationDuration = 0.5f;
    bar->Setup(5, 3, 8);
    bool finished = false;
    bar->OnFinishBarAnimation = [&] { finished = true; };
    bar->AnimateNextLevel(8, 3);
    Seconds(0.2f);
    EXPECT_EQ(Statuses(5)[3], Status::Current);
    Seconds(0.1f);  // 0.3 s: completed, fill on its way
    EXPECT_EQ(Statuses(5)[3], Status::Completed);
    Seconds(0.25f);
    EXPECT_GT(Fill(), 0.75f);
    EXPECT_LT(Fill(), 1.f);
    Seconds(0.3f);  // 0.85 s: fill done, waiting to move the current icon
    EXPECT_FLOAT_EQ(Fill(), 1.f);
    EXPECT_EQ(Statuses(5)[4], Status::Normal);
    EXPECT_FALSE(finished);
    Seconds(0.25f);
    EXPECT_EQ(Statuses(5)[4], Status::Current);
    EXPECT_TRUE(finished);
}

TEST_F(ProgressBarTest, ZeroDurationFillJumpsAndADisabledBarNeverFinishes) {
    bar->animationDuration = 0;
    bar->Setup(3, 0, 1);
    bool finished = false;
    bar->OnFinishBarAnimation = [&] { finished = true; };
    bar->AnimateNextLevel(1, 0);
    Seconds(0.3f);
    // Three levels make two steps, so the second place is at 1 / 2.
    EXPECT_FLOAT_EQ(Fill(), 0.5f);  // at the fill's first resumption
    Seconds(0.3f);
    EXPECT_TRUE(finished);

    finished = false;
    bar->AnimateNextLevel(2, 1);
    // Switching the object off in mid-passage drops the rest of it: one second is longer than the
    // 0.6 s that was enough above, yet the callback stays silent.
    bar->gameObject()->SetActive(false);
    Seconds(1);
    EXPECT_FALSE(finished);
}

}  // namespace
