#include "game/audio/music_tracks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>

#include "platform/audio/synth.h"

namespace Gloopa {

namespace {

using platform::Partial;
using platform::Wave;

constexpr int kRate = 24000;
constexpr int kBars = 8;

/// What makes one chapter's tune its own.
struct Style {
    const char* name;
    float bpm;
    int tonic;  // MIDI note of the key's first degree, around middle C
    bool minor;
    std::array<int, kBars> chords;  // scale degree of each bar's triad (0 = the tonic)
    Wave arpWave;
    Wave leadWave;
    std::array<int, 8> arpSteps;  // chord tone (0..5, 3+ an octave up) of each eighth; -1: rest
    bool kick;
    bool walkingBass;  // a bass note on every beat rather than on 1 and 3
    uint32_t seed;
};

const std::array<Style, 4>& Styles() {
    static const std::array<Style, 4> s = {{
        // Sunny and easy: C major, I-V-vi-IV twice, a plucked arpeggio.
        {"Meadow",
         100,
         60,
         false,
         {0, 4, 5, 3, 0, 4, 3, 4},
         Wave::Triangle,
         Wave::Sine,
         {0, 1, 2, 3, 2, 1, 0, 1},
         true,
         false,
         11},
        // Bouncy: F major, I-vi-ii-V, a walking bass and a square lead.
        {"Candy",
         116,
         65,
         false,
         {0, 5, 1, 4, 0, 5, 1, 4},
         Wave::Square,
         Wave::Triangle,
         {0, 2, 1, 2, 3, 2, 1, 2},
         true,
         true,
         23},
        // Watery: D major, I-IV-vi-V with slow rolling sines, no kick.
        {"Lagoon",
         88,
         62,
         false,
         {0, 3, 0, 3, 5, 3, 4, 4},
         Wave::Sine,
         Wave::Sine,
         {0, 1, 2, 4, 3, 2, 1, -1},
         false,
         false,
         37},
        // Dreamy: A minor, i-VI-III-VII, bell-like arpeggio.
        {"Twilight",
         84,
         57,
         true,
         {0, 5, 2, 6, 0, 5, 3, 4},
         Wave::Sine,
         Wave::Triangle,
         {0, 2, 4, 2, 3, 1, 2, -1},
         false,
         false,
         41},
    }};
    return s;
}

float Hz(int midi) { return 440.f * std::pow(2.f, (midi - 69) / 12.f); }

/// MIDI note of scale degree `degree` (may run past an octave or below zero).
int Degree(const Style& s, int degree) {
    static constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    static constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    const int step = degree - octave * 7;
    return s.tonic + 12 * octave + (s.minor ? kMinor : kMajor)[step];
}

Partial Note(float start, float seconds, Wave w, float hz, float gain, float attack, float decay) {
    Partial p;
    p.start = start;
    p.seconds = seconds;
    p.wave = w;
    p.fromHz = p.toHz = hz;
    p.gain = gain;
    p.attack = attack;
    p.decay = decay;
    return p;
}

/// A small fixed random source for the tune.
struct Dice {
    uint32_t state;
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    bool Chance(float p) { return (Next() % 1000) < static_cast<uint32_t>(p * 1000); }
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
};

std::vector<Partial> Compose(const Style& s) {
    std::vector<Partial> out;
    const float beat = 60.f / s.bpm, eighth = beat / 2, bar = beat * 4;
    Dice dice{s.seed};
    int lead = 4;  // scale degree of the last tune note (the fifth above the tonic)
    for (int b = 0; b < kBars; ++b) {
        const float t0 = b * bar;
        const int chord = s.chords[b];
        auto chordNote = [&](int tone) { return Degree(s, chord + 2 * (tone % 3) + 7 * (tone / 3)); };

        // Bass: the chord's root two octaves down, with its fifth on a walk.
        for (int k = 0; k < 4; ++k) {
            if (!s.walkingBass && k % 2) continue;
            const int midi = Degree(s, chord + (s.walkingBass && k % 2 ? 4 : 0)) - 24;
            const float len = s.walkingBass ? beat * 0.9f : beat * 1.8f;
            out.push_back(Note(t0 + k * beat, len, Wave::Sine, Hz(midi), 0.34f, 0.01f, len * 0.6f));
            out.push_back(
                Note(t0 + k * beat, len * 0.6f, Wave::Triangle, Hz(midi + 12), 0.05f, 0.01f, 0.15f));
        }
        // Pad: the triad held softly under the bar.
        for (int tone = 0; tone < 3; ++tone)
            out.push_back(Note(t0, bar + 0.15f, Wave::Sine, Hz(chordNote(tone) - 12), 0.045f, 0.25f, 2.5f));
        // Arpeggio in eighths.
        for (int k = 0; k < 8; ++k) {
            if (s.arpSteps[k] < 0) continue;
            out.push_back(Note(t0 + k * eighth, eighth * 1.6f, s.arpWave, Hz(chordNote(s.arpSteps[k])),
                               s.arpWave == Wave::Square ? 0.035f : 0.075f, 0.004f, eighth * 0.7f));
        }
        // Tune: a walk over the scale that lands on chord tones on the beat,
        // and on the tonic at the end of the loop.
        for (int k = 0; k < 8;) {
            const bool strong = k % 2 == 0;
            const bool last = b == kBars - 1 && k == 4;
            if (!last && !dice.Chance(strong ? 0.6f : 0.3f)) {
                ++k;
                continue;
            }
            lead += dice.Range(-2, 2);
            if (strong) {
                // Nearest chord tone.
                int best = lead, bestDistance = 99;
                for (int d = lead - 3; d <= lead + 3; ++d) {
                    const int rel = ((d - chord) % 7 + 7) % 7;
                    if ((rel == 0 || rel == 2 || rel == 4) && std::abs(d - lead) < bestDistance) {
                        best = d;
                        bestDistance = std::abs(d - lead);
                    }
                }
                lead = best;
            }
            if (last) lead = 7;
            lead = std::clamp(lead, 0, 11);
            const int length = last ? 4 : dice.Range(1, strong ? 3 : 1);
            const float seconds = length * eighth;
            Partial p = Note(t0 + k * eighth, seconds + 0.1f, s.leadWave, Hz(Degree(s, lead) + 12),
                             s.leadWave == Wave::Sine ? 0.11f : 0.075f, 0.012f, seconds * 0.8f);
            p.vibratoHz = 5.5f;
            p.vibratoDepth = 0.004f;
            out.push_back(p);
            k += length;
        }
        // Drums: a soft kick on 1 and 3, a hat between the beats.
        for (int k = 0; k < 4; ++k) {
            if (s.kick && k % 2 == 0) {
                Partial kick = Note(t0 + k * beat, 0.16f, Wave::Sine, 140, 0.3f, 0.002f, 0.05f);
                kick.toHz = 48;
                out.push_back(kick);
            }
            Partial hat = Note(t0 + k * beat + eighth, 0.05f, Wave::Noise, 9000, 0.045f, 0.001f, 0.015f);
            hat.toHz = 7000;
            out.push_back(hat);
        }
    }
    return out;
}

std::shared_ptr<const platform::AudioClip> Render(const Style& s) {
    const float loopSeconds = kBars * 4 * 60.f / s.bpm;
    platform::AudioClip clip = platform::SynthesizeLoop(s.name, Compose(s), loopSeconds, kRate);
    double sum = 0;
    for (float v : clip.samples) sum += double(v) * v;
    const double rms = clip.samples.empty() ? 0 : std::sqrt(sum / clip.samples.size());
    if (rms > 0)
        for (float& v : clip.samples) v = static_cast<float>(v * (MusicTracks::kLoopRms / rms));
    return std::make_shared<const platform::AudioClip>(std::move(clip));
}

}  // namespace

std::shared_ptr<const platform::AudioClip> MusicTracks::Get(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const platform::AudioClip>> rendered;
    std::lock_guard lock(mutex);
    if (auto it = rendered.find(name); it != rendered.end()) return it->second;
    for (const Style& s : Styles())
        if (name == s.name) return rendered[name] = Render(s);
    return nullptr;
}

std::vector<std::string> MusicTracks::Names() {
    std::vector<std::string> n;
    for (const Style& s : Styles()) n.push_back(s.name);
    return n;
}

}  // namespace Gloopa
