#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/synth.h"

using platform::AudioClip;
using platform::Mixer;

namespace {

std::shared_ptr<const AudioClip> Constant(int n, float v) {
    auto c = std::make_shared<AudioClip>();
    c->sampleRate = 48000;
    c->samples.assign(n, v);
    return c;
}

/// Samples until the mix falls silent.
int SoundingFor(Mixer& m, int limit = 10000) {
    std::vector<float> out(limit);
    m.Mix(out.data(), limit);
    int last = -1;
    for (int i = 0; i < limit; ++i)
        if (out[i] != 0) last = i;
    return last + 1;
}

}  // namespace

TEST(Mixer, PitchSetsHowLongAClipSoundsAndMuteSilencesIt) {
    struct Case {
        float pitch;
        bool muted;
        int sounding;
    } cases[] = {{1, false, 1000}, {2, false, 500}, {0.5f, false, 1999}, {1, true, 0}};
    for (const Case& c : cases) {
        Mixer m;
        m.SetMuted(c.muted);
        m.Play(Constant(1000, 0.25f), 1, c.pitch);
        EXPECT_NEAR(SoundingFor(m), c.sounding, 1) << c.pitch << " " << c.muted;
        EXPECT_EQ(m.ActiveVoices(), 0);
    }
}

TEST(Mixer, OverlapsAddAndSaturateInsteadOfWrapping) {
    Mixer m;
    m.SetMasterGain(1);
    m.Play(Constant(10, 0.2f));
    m.Play(Constant(10, 0.2f));
    float out[1];
    m.Mix(out, 1);
    EXPECT_NEAR(out[0], std::tanh(0.4f), 1e-5);
    for (int i = 0; i < 8; ++i) m.Play(Constant(10, 0.9f));
    m.Mix(out, 1);
    EXPECT_GT(out[0], 0.99f);
    EXPECT_LE(out[0], 1.f);
}

std::shared_ptr<AudioClip> Named(const char* name, int n, float v) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->samples.assign(n, v);
    return c;
}

TEST(Mixer, MusicLoopsFadesIntoTheNextTrackAndHasItsOwnSwitch) {
    Mixer m;
    m.SetMasterGain(1);
    auto a = Named("A", 100, 0.1f), b = Named("B", 100, -0.1f);
    m.PlayMusic(a, 1, 0);
    std::vector<float> out(1000);
    m.Mix(out.data(), 1000);  // ten times round, no end and no gap
    for (float s : out) ASSERT_NEAR(s, std::tanh(0.1f), 1e-6);
    EXPECT_EQ(m.MusicPlaying(), "A");
    m.PlayMusic(a, 1, 0.01f);  // the same track again: it just carries on
    EXPECT_EQ(m.ActiveVoices(), 1);
    // Effects muted: music still heard; music muted: effects still heard.
    m.SetMuted(true);
    m.Mix(out.data(), 1);
    EXPECT_NEAR(out[0], std::tanh(0.1f), 1e-6);
    m.SetMuted(false);
    m.SetMusicMuted(true);
    m.Play(Constant(10, 0.3f));
    m.Mix(out.data(), 1);
    EXPECT_NEAR(out[0], std::tanh(0.3f), 1e-6);
    m.SetMusicMuted(false);
    m.StopAll();
    // A new track fades in over 480 samples (10 ms) while the old one fades out.
    m.PlayMusic(a, 1, 0);
    m.PlayMusic(b, 1, 0.01f);
    EXPECT_EQ(m.MusicPlaying(), "B");
    m.Mix(out.data(), 1000);
    EXPECT_GT(out[10], 0.05f);                      // mostly A
    EXPECT_NEAR(out[240], 0, 1e-3);                 // half way: they cancel
    EXPECT_NEAR(out[600], std::tanh(-0.1f), 1e-6);  // B alone
    EXPECT_EQ(m.ActiveVoices(), 1);
    m.StopMusic(0.01f);
    m.Mix(out.data(), 1000);
    EXPECT_EQ(out[999], 0.f);
    EXPECT_EQ(m.ActiveVoices(), 0);
    EXPECT_EQ(m.MusicPlaying(), "");
    // Effects fill their own voices: a burst of them never drops the music.
    m.PlayMusic(a, 1, 0);
    for (int i = 0; i < 40; ++i) m.Play(Constant(1000, 0.01f));
    EXPECT_EQ(m.MusicPlaying(), "A");
}

TEST(Mixer, BadPlaysAreIgnored) {
    Mixer m;
    m.Play(nullptr);
    m.Play(Constant(0, 1));
    m.Play(Constant(10, 1), 1, 0);
    m.Play(Constant(10, 1), 1, -1);
    m.Play(Constant(10, 1), 1, NAN);
    m.PlayMusic(nullptr);
    m.PlayMusic(Constant(0, 1));
    m.PlayMusic(Constant(10, 1), 0);
    EXPECT_EQ(m.ActiveVoices(), 0);
}

TEST(Synth, PartialsLastTheirLengthAndSweepTheirPitch) {
    platform::Partial p;
    p.seconds = 0.5f;
    p.fromHz = 200;
    p.toHz = 800;
    p.decay = 0;
    const AudioClip c = platform::Synthesize("sweep", {p});
    EXPECT_EQ(c.samples.size(), 24000u);
    // Zero crossings per 0.05 s grow with the sweep.
    auto crossings = [&](size_t from) {
        int n = 0;
        for (size_t i = from + 1; i < from + 2400; ++i) n += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
        return n;
    };
    EXPECT_NEAR(crossings(0), 2 * 200 * 0.05 * 1.07, 4);  // ≈ 214 Hz over the first window
    EXPECT_NEAR(crossings(21600), 2 * 800 * 0.05 * 0.95, 6);
}
