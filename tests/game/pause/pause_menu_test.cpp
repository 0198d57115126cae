// Pause and settings in a shipped level: the pause button freezes the game and
// ignores the finger until RESUME, the window losing focus pauses too, RESTART
// LEVEL reloads unfrozen, and the settings switch the stored sound and
// steering sensitivity.
#include "game/pause/pause_menu.h"

#include <gtest/gtest.h>

#include "game/audio/music_player.h"
#include "game/audio/sound_effects.h"
#include "game/ball/ball_movement.h"
#include "game/interface/canvas_manager.h"
#include "game/pause/steering_sensitivity.h"
#include "game/shipped_scenes_fixture.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"

using namespace Gloopa;

namespace {

struct PausedLevel : game_testing::ShippedScenesFixture {
    PauseMenu* menu = nullptr;

    void Enter(bool closeStart = true) {
        prefs().SetInt("TutorialShown", 1);
        GameManager::FirstLevelInSession = true;
        LoadNow("Level1");
        Frames(2);
        menu = world->FindObjectOfType<PauseMenu>();
        ASSERT_NE(menu, nullptr);
        Record(BallMovement::OnBallMove);
        if (closeStart) {
            Tap("StartButton");
            Seconds(1.5f);  // the ball falls into the first stage and bounces
        }
    }
    platform::SceneObject* Obj(const std::string& name) { return world->Find(name); }
    bool Showing(const std::string& name) {
        platform::SceneObject* o = Obj(name);
        return o && o->activeInHierarchy();
    }
    void Tap(const std::string& name) {
        platform::SceneObject* o = Obj(name);
        ASSERT_TRUE(o && o->activeInHierarchy()) << name;
        const platform::Vec2 c =
            platform::ui::ScreenRectOf(o->GetComponent<platform::RectTransform>()).center();
        Press(c.x, c.y);
        Frames(1);
        Release(c.x, c.y);
        Frames(1);
    }
    std::string Label(const std::string& button) {
        return Obj(button)
            ->transform()
            ->Find("Label")
            ->gameObject()
            ->GetComponent<platform::TextLabel>()
            ->text;
    }
    platform::Vec3 BallAt() { return BallMovement::Instance()->transform()->position(); }
};

}  // namespace

TEST_F(PausedLevel, PauseFreezesTheGameAndIgnoresTheFingerUntilResume) {
    Enter();
    ASSERT_TRUE(Showing("PauseButton"));
    Tap("PauseButton");
    EXPECT_TRUE(menu->IsPaused());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.f);
    for (const char* b : {"ResumeButton", "RestartLevelButton", "SettingsButton"})
        EXPECT_TRUE(Showing(b)) << b;
    EXPECT_FALSE(Showing("PauseButton"));

    const platform::Vec3 at = BallAt();
    const double t = platform::Time::time();
    raised.clear();
    // A swipe below the pause card, where a player would steer.
    Press(100, 120);
    for (int i = 1; i <= 30; ++i) {
        Drag(100.f + 10.f * static_cast<float>(i), 120);
        Frames(1);
    }
    Release(400, 120);
    Frames(30);
    EXPECT_EQ(BallAt(), at);
    EXPECT_DOUBLE_EQ(platform::Time::time(), t);
    EXPECT_EQ(Count("BallMovement.OnBallMove"), 0) << "no steering while paused";

    Tap("ResumeButton");
    EXPECT_FALSE(menu->IsPaused());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
    EXPECT_FALSE(Showing("ResumeButton"));
    Seconds(0.5f);
    EXPECT_NE(BallAt(), at) << "the ball bounces on";
    EXPECT_GT(platform::Time::time(), t);
    EXPECT_TRUE(Showing("PauseButton"));
}

TEST_F(PausedLevel, TheWindowLosingFocusPausesOnlyInPlayAndStaysPausedUntilResume) {
    Enter(false);
    world->SetPaused(true);  // on the start screen: nothing to freeze
    EXPECT_FALSE(menu->IsPaused());
    EXPECT_FALSE(Showing("PauseButton"));
    world->SetPaused(false);
    Tap("StartButton");
    Seconds(1.f);
    world->SetPaused(true);
    Frames(1);
    EXPECT_TRUE(menu->IsPaused());
    EXPECT_TRUE(Showing("ResumeButton"));
    world->SetPaused(false);  // focus back: the pause screen waits for the player
    Frames(2);
    EXPECT_TRUE(menu->IsPaused());
    Tap("ResumeButton");
    EXPECT_FALSE(menu->IsPaused());
}

TEST_F(PausedLevel, RestartLevelReloadsTheLevelUnfrozen) {
    Enter();
    Tap("PauseButton");
    const int loadsBefore = static_cast<int>(loads.size());
    Tap("RestartLevelButton");
    Frames(2);
    EXPECT_GT(static_cast<int>(loads.size()), loadsBefore);
    EXPECT_EQ(loads.back(), "Level1");
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
    auto* fresh = world->FindObjectOfType<PauseMenu>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsPaused());
}

TEST_F(PausedLevel, SettingsSwitchTheStoredSoundAndSteeringSensitivity) {
    Enter();
    const float authored = BallMovement::Instance()->inputSensibility;
    Tap("PauseButton");
    Tap("SettingsButton");
    ASSERT_TRUE(Showing("SoundSetting"));
    EXPECT_EQ(Label("SoundSetting"), "SOUND ON");
    Tap("SoundSetting");
    EXPECT_TRUE(SoundEffects::Muted());
    EXPECT_EQ(prefs().GetInt(SoundEffects::kMutedKey), 1);
    EXPECT_EQ(Label("SoundSetting"), "SOUND OFF");
    EXPECT_EQ(Label("MusicSetting"), "MUSIC ON");
    Tap("MusicSetting");
    EXPECT_FALSE(MusicPlayer::MusicOn());
    EXPECT_EQ(prefs().GetInt(MusicPlayer::kMusicKey, 1), 0);
    EXPECT_EQ(Label("MusicSetting"), "MUSIC OFF");
    EXPECT_TRUE(SoundEffects::Muted()) << "each switch on its own";

    EXPECT_EQ(Label("SensitivitySetting"), "STEERING: NORMAL");
    const struct {
        int step;
        const char* label;
    } cycle[] = {{2, "STEERING: HIGH"}, {0, "STEERING: LOW"}, {1, "STEERING: NORMAL"}, {2, "STEERING: HIGH"}};
    for (const auto& c : cycle) {
        Tap("SensitivitySetting");
        EXPECT_EQ(prefs().GetInt(SteeringSensitivity::kKey), c.step);
        EXPECT_EQ(Label("SensitivitySetting"), c.label);
        EXPECT_FLOAT_EQ(BallMovement::Instance()->inputSensibility,
                        authored * SteeringSensitivity::Factor(c.step));
    }
    Tap("SettingsBackButton");
    EXPECT_TRUE(Showing("ResumeButton"));

    // The next level's ball steers as set.
    Tap("RestartLevelButton");
    Frames(2);
    EXPECT_FLOAT_EQ(BallMovement::Instance()->inputSensibility, authored * SteeringSensitivity::Factor(2));
    EXPECT_GT(SteeringSensitivity::Factor(2), SteeringSensitivity::Factor(1));
    EXPECT_LT(SteeringSensitivity::Factor(0), SteeringSensitivity::Factor(1));
}
