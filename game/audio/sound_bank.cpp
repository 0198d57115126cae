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
    return r;
}

const std::map<std::string, std::shared_ptr<const platform::AudioClip>>& Bank() {
    static const auto bank = [] {
        std::map<std::string, std::shared_ptr<const platform::AudioClip>> b;
        for (const auto& [name, partials] : Recipes())
            b[name] = std::make_shared<const platform::AudioClip>(platform::Synthesize(name, partials));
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
