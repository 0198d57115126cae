// The level's sounds through the shipped level scene: the bounce pitch run and
// the start screen's mute switch.
#include "game/audio/sound_effects.h"

#include <gtest/gtest.h>

#include "game/audio/sound_bank.h"
#include "game/ball/ball_movement.h"
#include "game/game_fixture.h"
#include "game/stage/gameplay_manager.h"
#include "game/stage/stage.h"
#include "game/stage/triggers/button.h"
#include "game/stage/triggers/door.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

using namespace game_testing;

namespace {

struct SoundWorld : GameFixture {
    Gloopa::SoundEffects* sfx = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        UseSceneFiles();
        LoadNow("Level1");
        sfx = world->FindObjectOfType<Gloopa::SoundEffects>();
        ASSERT_NE(sfx, nullptr);
    }
};

}  // namespace

TEST_F(SoundWorld, BouncePitchRisesWithStagesInARowAndFallsWhenTheBallLingersOrDies) {
    // 'S' a stage passed, 'B' a bounce, 'X' a spike; pitch the next bounce would play at.
    struct Case {
        const char* steps;
        float pitch;
    } cases[] = {
        {"B", 1.f},       {"SB", 1.06f}, {"SBSBSB", 1.18f},       {"SBSBBB", 1.12f},
        {"SBSBBBB", 1.f}, {"SSSX", 1.f}, {"SSSSSSSSSSSSS", 1.6f},
    };
    for (const Case& c : cases) {
        LoadNow("Level1");
        sfx = world->FindObjectOfType<Gloopa::SoundEffects>();
        ASSERT_NE(sfx, nullptr);
        for (const char* p = c.steps; *p; ++p) {
            if (*p == 'S') Gloopa::Stage::OnStageEnded.Raise(nullptr);
            if (*p == 'B') Gloopa::BallMovement::OnBallBounce.Raise({0, 0, 0});
            if (*p == 'X') Gloopa::GameplayManager::OnBallHitSpike.Raise();
        }
        EXPECT_NEAR(sfx->BouncePitch(), c.pitch, 1e-4) << c.steps;
    }
}

TEST_F(SoundWorld, StartScreenSwitchMutesAndIsKeptInTheStore) {
    auto* button = world->Find("Canvas/StartScreen/SoundButton")->GetComponent<platform::Button>();
    auto* label = world->Find("Canvas/StartScreen/SoundButton/Label")->GetComponent<platform::TextLabel>();
    platform::Mixer& mixer = world->System<platform::AudioSystem>().mixer();
    EXPECT_FALSE(mixer.muted());
    EXPECT_EQ(label->text, "SOUND ON");
    button->Click();
    EXPECT_TRUE(mixer.muted());
    EXPECT_EQ(prefs().GetInt("SoundMuted"), 1);
    EXPECT_EQ(label->text, "SOUND OFF");
    // A later level starts muted.
    LoadNow("Level2");
    EXPECT_TRUE(world->System<platform::AudioSystem>().mixer().muted());
    button = world->Find("Canvas/StartScreen/SoundButton")->GetComponent<platform::Button>();
    button->Click();
    EXPECT_EQ(prefs().GetInt("SoundMuted"), 0);
    EXPECT_FALSE(mixer.muted());
}

TEST_F(SoundWorld, ButtonPressAndTheDoorItOpensEachSound) {
    // The buttons and doors level: its first button opens a door.
    LoadNow("Level7");
    Frames(1);
    Gloopa::Button* button = nullptr;
    for (Gloopa::Door* d : world->FindObjectsOfType<Gloopa::Door>())
        if (auto* b = dynamic_cast<Gloopa::Button*>(d->openTrigger.Get())) button = b;
    ASSERT_NE(button, nullptr) << "Level7 is the buttons and doors level";
    platform::Mixer& mixer = world->System<platform::AudioSystem>().mixer();
    mixer.StopAll();
    auto* ball = Gloopa::BallMovement::Instance();
    ASSERT_NE(ball, nullptr);
    button->OnTriggerEnter(ball->GetComponent<platform::Collider>());
    EXPECT_EQ(mixer.ActiveVoices(), 2) << "the button's click and the door's slide";
    button->OnTriggerEnter(ball->GetComponent<platform::Collider>());
    EXPECT_EQ(mixer.ActiveVoices(), 2) << "a pressed button stays quiet";
}

TEST(SoundBank, EveryEffectIsAShortAudibleClip) {
    for (const char* name :
         {"bounce", "coin", "spike", "cushion", "button", "door", "shape", "win", "click"}) {
        auto clip = Gloopa::SoundBank::Get(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->Seconds(), 0.02f) << name;
        EXPECT_LT(clip->Seconds(), 1.5f) << name;
        float peak = 0;
        for (float s : clip->samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.1f) << name;
        EXPECT_LE(peak, 1.5f) << name;
    }
    EXPECT_EQ(Gloopa::SoundBank::Get("nope"), nullptr);
}
