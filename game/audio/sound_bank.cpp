#include "game/audio/sound_bank.h"

#include <map>

#include "platform/audio/synth.h"

namespace Gloopa {

namespace {

using platform::Partial;
using platform::Wave;

Partial P(float start, float seconds, Wave w, float fromHz, float toHz, float gain, float decay,
          float attack = 0.004f) {
    Partial p;
    p.start = start;
    p.seconds = seconds;
    p.wave = w;
    p.fromHz = fromHz;
    p.toHz = toHz;
    p.gain = gain;
    p.decay = decay;
    p.attack = attack;
    return p;
}

std::map<std::string, std::vector<Partial>> Recipes() {
    std::map<std::string, std::vector<Partial>> r;
    // A jelly "boing": a quick upward sweep over a soft thump.
    r["bounce"] = {P(0, 0.2f, Wave::Sine, 190, 420, 0.55f, 0.07f),
                   P(0, 0.1f, Wave::Sine, 95, 60, 0.45f, 0.04f)};
    // Two bright pings, a fifth apart.
    r["coin"] = {P(0, 0.09f, Wave::Square, 988, 988, 0.22f, 0.06f),
                 P(0.07f, 0.32f, Wave::Square, 1319, 1319, 0.22f, 0.11f),
                 P(0.07f, 0.32f, Wave::Sine, 2638, 2638, 0.12f, 0.08f)};
    // A splat and a falling groan.
    r["spike"] = {P(0, 0.3f, Wave::Noise, 4000, 300, 0.7f, 0.1f),
                  P(0, 0.5f, Wave::Saw, 320, 70, 0.35f, 0.18f)};
    // A soft, low squish.
    r["cushion"] = {P(0, 0.3f, Wave::Sine, 150, 65, 0.55f, 0.1f, 0.015f),
                    P(0, 0.22f, Wave::Noise, 700, 150, 0.35f, 0.07f, 0.01f)};
    // A click and a chirp.
    r["button"] = {P(0, 0.04f, Wave::Square, 700, 700, 0.3f, 0.015f),
                   P(0.03f, 0.14f, Wave::Sine, 880, 1320, 0.4f, 0.05f)};
    // A grinding slide.
    Partial slide = P(0, 0.55f, Wave::Saw, 85, 140, 0.3f, 0.3f, 0.03f);
    slide.vibratoHz = 14;
    slide.vibratoDepth = 0.08f;
    r["door"] = {slide, P(0, 0.5f, Wave::Noise, 500, 250, 0.3f, 0.25f, 0.03f)};
    // A wobbly upward warble.
    Partial warble = P(0, 0.28f, Wave::Sine, 380, 1150, 0.4f, 0.14f);
    warble.vibratoHz = 18;
    warble.vibratoDepth = 0.06f;
    r["shape"] = {warble, P(0.02f, 0.24f, Wave::Triangle, 570, 1720, 0.2f, 0.1f)};
    // Fanfare: an arpeggio up to a held top note, over a low fifth.
    r["win"] = {P(0, 0.16f, Wave::Triangle, 523, 523, 0.4f, 0.1f),
                P(0.12f, 0.16f, Wave::Triangle, 659, 659, 0.4f, 0.1f),
                P(0.24f, 0.16f, Wave::Triangle, 784, 784, 0.4f, 0.1f),
                P(0.36f, 0.8f, Wave::Triangle, 1047, 1047, 0.45f, 0.35f),
                P(0.36f, 0.8f, Wave::Square, 262, 262, 0.12f, 0.35f),
                P(0.36f, 0.8f, Wave::Square, 392, 392, 0.1f, 0.35f)};
    r["click"] = {P(0, 0.035f, Wave::Square, 1600, 1000, 0.3f, 0.012f)};
    // Sucked into a pipe: a rising slurp of filtered noise over a gliding tone.
    r["pipe_in"] = {P(0, 0.35f, Wave::Noise, 300, 3000, 0.45f, 0.2f, 0.03f),
                    P(0, 0.3f, Wave::Sine, 220, 660, 0.3f, 0.15f, 0.02f)};
    // Out of the pipe: a round pop.
    r["pipe_out"] = {P(0, 0.16f, Wave::Sine, 520, 180, 0.5f, 0.06f),
                     P(0, 0.06f, Wave::Noise, 2500, 800, 0.25f, 0.02f)};
    // A hatch: a wooden clunk, then a creak as it swings.
    Partial creak = P(0.05f, 0.3f, Wave::Saw, 180, 240, 0.14f, 0.15f, 0.02f);
    creak.vibratoHz = 22;
    creak.vibratoDepth = 0.05f;
    r["hatch"] = {P(0, 0.14f, Wave::Sine, 130, 70, 0.55f, 0.05f),
                  P(0, 0.05f, Wave::Noise, 1800, 600, 0.35f, 0.02f), creak};
    // Through a wall hole: a quick falling swish.
    r["wall_hole"] = {P(0, 0.28f, Wave::Noise, 4000, 500, 0.4f, 0.12f, 0.01f),
                      P(0, 0.22f, Wave::Triangle, 700, 300, 0.25f, 0.1f)};
    // Turned back at a wall hole: a dull bonk.
    r["refuse"] = {P(0, 0.14f, Wave::Square, 160, 120, 0.25f, 0.05f),
                   P(0, 0.12f, Wave::Sine, 90, 70, 0.4f, 0.06f)};
    // The jelly machine: a bubbling gurgle ...
    Partial gurgle = P(0, 0.5f, Wave::Sine, 260, 520, 0.4f, 0.3f, 0.03f);
    gurgle.vibratoHz = 16;
    gurgle.vibratoDepth = 0.18f;
    r["machine_in"] = {gurgle, P(0, 0.45f, Wave::Noise, 900, 400, 0.15f, 0.25f, 0.05f)};
    // ... and a wet plop out of it.
    r["machine_out"] = {P(0, 0.18f, Wave::Sine, 700, 200, 0.5f, 0.07f),
                        P(0.05f, 0.15f, Wave::Sine, 400, 900, 0.2f, 0.06f)};
    // A floor giving way: a sharp crack, a thump and a rattle of falling bits.
    r["floor_break"] = {P(0, 0.12f, Wave::Noise, 7000, 2000, 0.55f, 0.04f),
                        P(0, 0.25f, Wave::Sine, 110, 45, 0.5f, 0.1f),
                        P(0.08f, 0.08f, Wave::Noise, 3000, 2500, 0.2f, 0.03f),
                        P(0.17f, 0.07f, Wave::Noise, 2600, 2200, 0.16f, 0.03f),
                        P(0.25f, 0.06f, Wave::Noise, 2200, 1900, 0.12f, 0.03f)};
    // A fire pipe warming up: a hiss that swells.
    r["fire_warm"] = {P(0, 0.7f, Wave::Noise, 600, 5000, 0.22f, 0.0f, 0.55f),
                      P(0, 0.7f, Wave::Triangle, 90, 140, 0.1f, 0.0f, 0.5f)};
    // A wrong press in a sequence: a low double buzz.
    r["wrong"] = {P(0, 0.13f, Wave::Square, 140, 130, 0.3f, 0.0f, 0.005f),
                  P(0.17f, 0.2f, Wave::Square, 110, 100, 0.3f, 0.12f, 0.005f)};
    // One coin counted into the balance: a tiny bright tick.
    r["coin_tick"] = {P(0, 0.05f, Wave::Square, 1760, 1760, 0.12f, 0.018f),
                      P(0, 0.05f, Wave::Sine, 3520, 3520, 0.08f, 0.015f)};
    return r;
}

// The mix's balance, as a gain on each recipe: the win jingle is the loudest
// moment of a level, the bounce (heard every half second) sits well under it,
// and a death or a breaking floor stays below the jingle too.
// scripts/sound_levels.py measures what a run plays.
float Level(const std::string& name) {
    static const std::map<std::string, float> levels = {
        {"win", 1.7f},         {"bounce", 0.65f},     {"coin", 1.1f},    {"coin_tick", 1.3f},
        {"cushion", 0.8f},     {"floor_break", 0.6f}, {"hatch", 0.8f},   {"machine_in", 0.85f},
        {"machine_out", 0.8f}, {"pipe_out", 0.75f},   {"refuse", 0.85f}, {"shape", 0.8f},
        {"spike", 0.65f},      {"wall_hole", 0.8f},
    };
    auto it = levels.find(name);
    return it == levels.end() ? 1.f : it->second;
}

const std::map<std::string, std::shared_ptr<const platform::AudioClip>>& Bank() {
    static const auto bank = [] {
        std::map<std::string, std::shared_ptr<const platform::AudioClip>> b;
        for (auto [name, partials] : Recipes()) {
            for (Partial& p : partials) p.gain *= Level(name);
            b[name] = std::make_shared<const platform::AudioClip>(platform::Synthesize(name, partials));
        }
        return b;
    }();
    return bank;
}

}  // namespace

std::shared_ptr<const platform::AudioClip> SoundBank::Get(const std::string& name) {
    const auto& b = Bank();
    auto it = b.find(name);
    return it == b.end() ? nullptr : it->second;
}

std::vector<std::string> SoundBank::Names() {
    std::vector<std::string> n;
    for (const auto& [name, clip] : Bank()) n.push_back(name);
    return n;
}

}  // namespace Gloopa
