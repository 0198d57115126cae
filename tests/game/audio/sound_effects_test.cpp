// The level's sounds through the shipped level scene: the bounce pitch run and
// the start screen's mute switch.
#include "game/audio/sound_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/audio/sound_bank.h"
#include "game/ball/ball_movement.h"
#include "game/game_fixture.h"
#include "game/stage/gameplay_manager.h"
#include "game/stage/stage.h"
#include "game/stage/triggers/button.h"
#include "game/stage/triggers/door.h"
#include "game/stage/triggers/sequential_buttons.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

using namespace game_testing;

namespace {

// Starts each test in Level1 with sfx pointing at that scene's object. A test that loads another
// level has to find it again before using it.
struct SoundWorld : GameFixture {
    Gloopa::SoundEffects* sfx = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        UseSceneFiles();
        LoadNow("Level1");
        sfx = world->FindObjectOfType<Gloopa::SoundEffects>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use sfx
        // without a null check.
        ASSERT_NE(sfx, nullptr);
    }
};

}  // namespace

TEST_F(SoundWorld, BouncePitchRisesWithStagesInARowAndFallsWhenTheBallLingersOrDies) {
    // 'S' a stage passed, 'B' a bounce, 'X' a spike; pitch the next bounce would play at.
    struct Case {
        const char* steps;
        // Each stage in a row adds 0.06, so three give 1.18. Three bounces after the last stage
        // keep the pitch and a fourth drops it to 1. Thirteen stages would reach 1.78 but stop at
        // the 1.6 ceiling.
        float pitch;
    } cases[] = {
        {"B", 1.f},       {"SB", 1.06f}, {"SBSBSB", 1.18f},       {"SBSBBB", 1.12f},
        {"SBSBBBB", 1.f}, {"SSSX", 1.f}, {"SSSSSSSSSSSSS", 1.6f},
    };
    for (const Case& c : cases) {
        // Reloading gives each case a new SoundEffects, so a run built up by the previous row does
        // not leak into this one.
        LoadNow("Level1");
        sfx = world->FindObjectOfType<Gloopa::SoundEffects>();
        ASSERT_NE(sfx, nullptr);
        for (const char* p = c.steps; *p; ++p) {
            // Raised with a null stage, so whatever listens to this event in the level must cope
            // without one.
            if (*p == 'S') Gloopa::Stage::OnStageEnded.Raise(nullptr);
            if (*p == 'B') {
                Gloopa::BallMovement::OnBallBounce.Raise({0, 0, 0});
                // Without moving the clock, bounces raised back to back would count as one landing
                // and the "SBSBBBB" row would never reach its fourth.
                world->clock().time += 0.5;  // the next landing comes half a second on
            }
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
    // This reference was taken before Level2 was loaded, so the test relies on the mixer outliving
    // a level change.
    EXPECT_FALSE(mixer.muted());
}

TEST_F(SoundWorld, ButtonPressAndTheDoorItOpensEachSound) {
    // The buttons and doors level: its first button opens a door.
    LoadNow("Level7");
    Frames(1);
    Gloopa::Button* button = nullptr;
    // Doors opened by some other kind of trigger fail the cast and are passed over. With several
    // matches the last one found is used.
    for (Gloopa::Door* d : world->FindObjectsOfType<Gloopa::Door>())
        if (auto* b = dynamic_cast<Gloopa::Button*>(d->openTrigger.Get())) button = b;
    ASSERT_NE(button, nullptr) << "Level7 is the buttons and doors level";
    platform::Mixer& mixer = world->System<platform::AudioSystem>().mixer();
    // Silences whatever the level has already started, so the voice counts below begin at zero.
    mixer.StopAll();
    auto* ball = Gloopa::BallMovement::Instance();
    ASSERT_NE(ball, nullptr);
    // Calls the trigger handler directly instead of rolling the ball there. No frame runs between
    // the two presses, so the first two voices are still active at the second count.
    button->OnTriggerEnter(ball->GetComponent<platform::Collider>());
    EXPECT_EQ(mixer.ActiveVoices(), 2) << "the button's click and the door's slide";
    // A press that sounded again would raise the count above 2.
    button->OnTriggerEnter(ball->GetComponent<platform::Collider>());
    EXPECT_EQ(mixer.ActiveVoices(), 2) << "a pressed button stays quiet";
}

TEST(SoundBank, EveryEffectIsAShortAudibleClip) {
    for (const std::string& name : Gloopa::SoundBank::Names()) {
        auto clip = Gloopa::SoundBank::Get(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->Seconds(), 0.02f) << name;
        EXPECT_LT(clip->Seconds(), 1.5f) << name;
        float peak = 0;
        for (float s : clip->samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.1f) << name;
        // The raw samples may go past 1 because the mixer applies its gain and soft clip later.
        // The mixed level is checked in the next test.
        EXPECT_LE(peak, 1.5f) << name;
    }
    EXPECT_EQ(Gloopa::SoundBank::Get("nope"), nullptr);
    for (const char* name :
         {"bounce",     "coin",        "spike",       "cushion",   "button", "door",      "shape",
          "win",        "click",       "pipe_in",     "pipe_out",  "hatch",  "wall_hole", "refuse",
          "machine_in", "machine_out", "floor_break", "fire_warm", "wrong",  "coin_tick"})
        EXPECT_NE(Gloopa::SoundBank::Get(name), nullptr) << name;
}

// Each effect as the mixer plays it (master gain and soft clip included): the
// win jingle must be the loudest moment, by peak and by its loudest 50 ms,
// with a margin, and nothing may come near full scale.
TEST(SoundBank, TheWinJingleIsTheLoudestEffect) {
    struct Level {
        float peak = 0, rms = 0;
    };
    // Uses a new mixer for each effect, so no other voice or earlier effect adds to the measured
    // level.
    auto measure = [](const std::string& name) {
        platform::Mixer m;
        m.Play(Gloopa::SoundBank::Get(name));
        // At 48000 samples a second this is two seconds, longer than the 1.5 seconds allowed for
        // an effect, so the whole clip fits.
        std::vector<float> out(48000 * 2);
        m.Mix(out.data(), static_cast<int>(out.size()));
        Level l;
        const size_t span = 2400;
        // Windows of 2400 samples start 600 apart, so they overlap by three quarters. A short
        // burst lying across one window's edge still falls mostly inside another.
        for (size_t a = 0; a + span <= out.size(); a += span / 4) {
            double sum = 0;
            for (size_t i = a; i < a + span; ++i) sum += double(out[i]) * out[i];
            l.rms = std::max(l.rms, static_cast<float>(std::sqrt(sum / span)));
        }
        for (float s : out) l.peak = std::max(l.peak, std::fabs(s));
        return l;
    };
    // The floor of 1e-9 turns silence into -180 dB instead of minus infinity.
    auto dB = [](float x) { return 20 * std::log10(std::max(x, 1e-9f)); };
    const Level win = measure("win");
    for (const std::string& name : Gloopa::SoundBank::Names()) {
        const Level l = measure(name);
        std::printf("%-12s peak %6.1f dBFS  loudest 50 ms RMS %6.1f dBFS\n", name.c_str(), dB(l.peak),
                    dB(l.rms));
        // Placed before the skip so the win jingle has to meet the full-scale limit too.
        EXPECT_LT(l.peak, 0.9f) << name;
        if (name == "win") continue;
        // Two decibels is about a fifth in amplitude: with a win peak of 0.8, any other effect has
        // to stay below about 0.64.
        EXPECT_LT(dB(l.peak), dB(win.peak) - 2) << name;
        EXPECT_LT(dB(l.rms), dB(win.rms) - 2) << name;
    }
}

TEST_F(SoundWorld, OneBounceSoundPerLandingAndABuzzForAWrongPressInASequence) {
    Record(Gloopa::SoundEffects::OnSoundPlayed);
    Frames(40);  // past the level's set-up
    // Two bounce events of one landing (a tile seam), then the next landing.
    Gloopa::BallMovement::OnBallBounce.Raise({0, 0, 0});
    // The clock has not moved since the first event, so this one belongs to the same landing and
    // must add no sound.
    Gloopa::BallMovement::OnBallBounce.Raise({0, 0, 0});
    world->clock().time += 0.5;
    Gloopa::BallMovement::OnBallBounce.Raise({0, 0, 0});
    int bounces = 0;
    // Recorded arguments are kept as text and a string keeps its quotes, hence the escaped quotes
    // in the comparison. Three events yield two sounds.
    for (const auto& r : Of("SoundEffects.OnSoundPlayed")) bounces += r.args[0] == "\"bounce\"";
    EXPECT_EQ(bounces, 2);

    // The sequence level: pressing its second member first starts it over, with a buzz.
    LoadNow("Level10");
    Frames(40);
    auto* seq = world->FindObjectOfType<Gloopa::SequentialButtons>();
    ASSERT_NE(seq, nullptr) << "Level10 is the sequence level";
    ASSERT_GE(seq->buttons.size(), 2u);
    // Drops the bounces above and anything heard during the Level10 set-up, so the count below
    // covers the wrong press alone.
    raised.clear();
    auto* ball = Gloopa::BallMovement::Instance();
    seq->buttons[1].Get()->OnTriggerEnter(ball->GetComponent<platform::Collider>());
    // Zero means the sequence waits for its first member again, so the wrong press has not been
    // counted as progress.
    EXPECT_EQ(seq->nextActivationExpected, 0);
    int wrong = 0;
    for (const auto& r : Of("SoundEffects.OnSoundPlayed")) wrong += r.args[0] == "\"wrong\"";
    EXPECT_EQ(wrong, 1);
}
