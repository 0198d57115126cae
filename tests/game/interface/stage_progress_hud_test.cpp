// The HUD's stage pips in a shipped level: one per stage to pass, filled as
// each stage ends, shown with the level label during play.
#include "game/interface/stage_progress_hud.h"

#include <gtest/gtest.h>

#include "game/progress/level.h"
#include "game/shipped_scenes_fixture.h"
#include "game/stage/stage.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"

using namespace Gloopa;

namespace {

struct HudLevel : game_testing::ShippedScenesFixture {};

}  // namespace

TEST_F(HudLevel, OnePipPerStageToPassFilledAsEachStageEnds) {
    prefs().SetInt("TutorialShown", 1);
    GameManager::FirstLevelInSession = false;  // straight into play
    LoadNow("Level3");
    Frames(2);
    auto* hud = world->FindObjectOfType<StageProgressHud>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->gameObject()->activeInHierarchy()) << "shown with the level label in play";
    std::vector<Stage*> toPass;
    for (Stage* s : Level::Stages())
        if (!s->isEndStage) toPass.push_back(s);
    ASSERT_GE(toPass.size(), 2u);
    EXPECT_EQ(hud->total(), static_cast<int>(toPass.size()));
    EXPECT_EQ(hud->passed(), 0);
    platform::Transform* row = hud->transform()->Find("StageProgress");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->childCount(), static_cast<int>(toPass.size()));
    auto pipColor = [&](int i) {
        return row->GetChild(i)->gameObject()->GetComponent<platform::Image>()->color;
    };
    const platform::Color hollow = pipColor(static_cast<int>(toPass.size()) - 1);

    Stage::OnStageEnded.Raise(toPass[0]);
    Stage::OnStageEnded.Raise(toPass[0]);  // the same stage again counts once
    Frames(1);
    EXPECT_EQ(hud->passed(), 1);
    EXPECT_EQ(hud->left(), static_cast<int>(toPass.size()) - 1);
    EXPECT_NE(pipColor(0).a, hollow.a);
    EXPECT_EQ(pipColor(static_cast<int>(toPass.size()) - 1).a, hollow.a);
    for (Stage* s : toPass) Stage::OnStageEnded.Raise(s);
    EXPECT_EQ(hud->left(), 0);
}
