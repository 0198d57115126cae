// The chapters' music: the loops themselves, and which one a shipped level
// plays through its own data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "game/audio/music_player.h"
#include "game/audio/music_tracks.h"
#include "game/game_fixture.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

using namespace game_testing;

// Checks each named track on its own and then against the tracks before it. Clips that pass are
// kept in the vector, so the uniqueness check and the final count both rest on the same list.
TEST(MusicTracks, EachChapterHasALoudEnoughSeamlessLoopOfItsOwn) {
    std::vector<std::shared_ptr<const platform::AudioClip>> clips;
    for (const std::string& name : Gloopa::MusicTracks::Names()) {
        auto clip = Gloopa::MusicTracks::Get(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(Gloopa::MusicTracks::Get(name), clip) << "rendered once";
        EXPECT_GT(clip->Seconds(), 10.f) << name;
        EXPECT_LT(clip->Seconds(), 30.f) << name;
        double sum = 0;
        float peak = 0, biggestStep = 0;
        const auto& s = clip->samples;
        for (size_t i = 0; i < s.size(); ++i) {
            // Summed in double because a loop of more than ten seconds adds up a very large number
            // of small squares, which a float total would round away.
            sum += double(s[i]) * s[i];
            peak = std::max(peak, std::fabs(s[i]));
            // The first sample has no predecessor, so it is skipped. The largest step inside the
            // loop becomes the yardstick for the seam check below.
            if (i) biggestStep = std::max(biggestStep, std::fabs(s[i] - s[i - 1]));
        }
        EXPECT_NEAR(std::sqrt(sum / s.size()), Gloopa::MusicTracks::kLoopRms, 1e-3) << name;
        EXPECT_LT(peak, 1.f) << name;
        // Round the loop the step from the last sample to the first is no jump.
        EXPECT_LE(std::fabs(s.front() - s.back()), biggestStep) << name;
        // Not a drone: its loudness moves (the notes come and go).
        float quiet = 1, loud = 0;
        // Looks at back-to-back windows of 2400 samples. The strict comparison leaves out a window
        // that ends exactly at the last sample: with 4800 samples only the one at 0 is measured.
        for (size_t a = 0; a + 2400 < s.size(); a += 2400) {
            double w = 0;
            for (size_t i = a; i < a + 2400; ++i) w += double(s[i]) * s[i];
            quiet = std::min(quiet, static_cast<float>(std::sqrt(w / 2400)));
            loud = std::max(loud, static_cast<float>(std::sqrt(w / 2400)));
        }
        EXPECT_GT(loud, 2 * quiet) << name;
        // Compares sample data, not pointers, so two names rendering the same music would fail.
        // Each pair is compared once, as the clip joins the list afterwards.
        for (const auto& other : clips) EXPECT_NE(other->samples, clip->samples) << name;
        clips.push_back(clip);
    }
    EXPECT_EQ(clips.size(), 4u);
    // An unknown name gives null, not a fallback track.
    EXPECT_EQ(Gloopa::MusicTracks::Get("Polka"), nullptr);
}

namespace {

struct MusicWorld : GameFixture {
    platform::Mixer& mixer() { return world->System<platform::AudioSystem>().mixer(); }
    void SetUp() override {
        GameFixture::SetUp();
        UseSceneFiles();
    }
};

}  // namespace

TEST_F(MusicWorld, EachLevelPlaysItsChapterTrackCarriedAcrossLevels) {
    // No device: nothing is rendered or started.
    LoadNow("Level1");
    Frames(1);
    EXPECT_EQ(mixer().MusicPlaying(), "");
    // The output is installed after Level1 has loaded, so the loop below loads Level1 again to get
    // its track started.
    world->System<platform::AudioSystem>().SetOutput(std::make_unique<platform::AudioOutput>());
    struct Case {
        const char* scene;
        const char* track;
    } cases[] = {{"Level1", "Meadow"},  {"Level6", "Meadow"},  {"Level7", "Candy"},
                 {"Level14", "Lagoon"}, {"Level18", "Lagoon"}, {"Level19", "Twilight"}};
    // The order matters: neighbouring rows cover both staying in a chapter (Level1 to Level6) and
    // crossing into the next (Level6 to Level7).
    for (const Case& c : cases) {
        LoadNow(c.scene);
        Frames(1);
        EXPECT_EQ(mixer().MusicPlaying(), c.track) << c.scene;
    }
    // Within a chapter the track is not restarted: no second music voice.
    Seconds(1.5f);  // the Lagoon track has faded out
    // Counted after the fade. Taken earlier, the count could include the old track's voice and
    // hide an extra one started by Level20.
    const int voices = mixer().ActiveVoices();
    LoadNow("Level20");
    Frames(1);
    EXPECT_EQ(mixer().MusicPlaying(), "Twilight");
    EXPECT_LE(mixer().ActiveVoices(), voices);
}

TEST_F(MusicWorld, TheMusicSwitchIsItsOwnStoredKey) {
    LoadNow("Level1");
    auto* button = world->Find("Canvas/StartScreen/MusicButton")->GetComponent<platform::Button>();
    auto* label = world->Find("Canvas/StartScreen/MusicButton/Label")->GetComponent<platform::TextLabel>();
    EXPECT_EQ(label->text, "MUSIC ON");
    EXPECT_FALSE(mixer().musicMuted());
    button->Click();
    EXPECT_TRUE(mixer().musicMuted());
    EXPECT_FALSE(mixer().muted()) << "the effects keep their own switch";
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(prefs().GetInt("Music", -1), 0);
    EXPECT_FALSE(prefs().HasKey("SoundMuted"));
    EXPECT_EQ(label->text, "MUSIC OFF");
    LoadNow("Level2");
    Frames(1);
    EXPECT_TRUE(mixer().musicMuted()) << "a later level starts with the music off";
    // The button is looked up again because Level2 has its own scene objects.
    world->Find("Canvas/StartScreen/MusicButton")->GetComponent<platform::Button>()->Click();
    EXPECT_EQ(prefs().GetInt("Music", -1), 1);
    EXPECT_FALSE(mixer().musicMuted());
}
