/*
 * Renders lists of partials into sample buffers. Synthesize sizes the clip to the latest partial
 * end, then adds each partial on top of the others, through a short loop for steady tones and a
 * general one for sweeps, vibrato and noise. Both take their waveform from Oscillator and shape it
 * with attack, decay and a brief closing fade. SynthesizeLoop renders the same way and then folds
 * the tail back over the start.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A sine table read with linear interpolation: as clean as std::sin for
// sound (the error is under -120 dB) at a fraction of the cost, which matters
// for the music loops rendered while a level loads.
constexpr int kSineTable = 4096;

// Filled once, on first use. The extra entry at the end lets Sine read t[i + 1] when i is 4095.
const float* SineTable() {
    static const auto table = [] {
        static float t[kSineTable + 1];
        for (int i = 0; i <= kSineTable; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kSineTable));
        return t;
    }();
    return table;
}

// Expects p in [0, 1), which Oscillator ensures by removing the whole part of the phase.
float Sine(double p) {
    const double x = p * kSineTable;
    const int i = static_cast<int>(x);
    const float f = static_cast<float>(x - i);
    const float* t = SineTable();
    return t[i] + (t[i + 1] - t[i]) * f;
}

float Oscillator(Wave w, double phase, uint32_t& noise) {
    const double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return Sine(p);
        case Wave::Square:
            return p < 0.5 ? 0.7f : -0.7f;
        case Wave::Triangle:
            // Rises from -1 at p = 0 to 1 at p = 0.5, then falls back to -1.
            return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Wave::Saw:
            return static_cast<float>(2 * p - 1) * 0.8f;
        case Wave::Noise:
            // xorshift: the same clip every run.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<float>(noise) / 2147483648.f - 1.f;
    }
    return 0.f;
}

}  // namespace

AudioClip Synthesize(const std::string& name, const std::vector<Partial>& partials, int sampleRate) {
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = sampleRate;
    float end = 0;
    for (const Partial& p : partials) end = std::max(end, p.start + p.seconds);
    clip.samples.assign(static_cast<size_t>(std::ceil(end * sampleRate)), 0.f);
    // Must not be zero, as xorshift would then stay at zero. The state carries on from one noise
    // partial to the next, so reordering them changes their samples.
    uint32_t noise = 0x9E3779B9u;
    for (const Partial& p : partials) {
        const size_t first = static_cast<size_t>(p.start * sampleRate);
        const size_t count = static_cast<size_t>(p.seconds * sampleRate);
        // Log of the frequency ratio, so that equal times give equal pitch intervals: 440 to 880
        // passes about 622 halfway. A non-positive frequency at either end turns the sweep off.
        const double ratio = p.fromHz > 0 && p.toHz > 0 ? std::log(p.toHz / p.fromHz) : 0.0;
        double phase = 0;
        float lowpassed = 0;
        // The exponential fade, one multiplication a sample.
        const double decayStep =
            p.decay > 0 ? std::exp(-1.0 / (static_cast<double>(p.decay) * sampleRate)) : 1.0;
        // Running product that stands in for exp(-t / decay): with decay 0.1 at 48000 it reaches
        // about 0.37 after 4800 samples.
        double decayed = 1.0;
        if (ratio == 0 && !(p.vibratoHz > 0) && p.wave != Wave::Noise) {
            // A steady tone (most music notes): the same sums with every
            // per-sample division taken out.
            const double step = static_cast<double>(p.fromHz) / sampleRate;
            const double fadeSamples = 0.004 * sampleRate;
            const double attackStep = p.attack > 0 ? 1.0 / (static_cast<double>(p.attack) * sampleRate) : 0;
            // Rounding could carry first + count past the buffer, so the count is cut to the room
            // left; the inner min keeps that subtraction from going below zero.
            const size_t n = std::min(count, clip.samples.size() - std::min(first, clip.samples.size()));
            float* out = clip.samples.data() + first;
            for (size_t i = 0; i < n; ++i) {
                phase += step;
                if (phase >= 1) phase -= 1;
                float env = p.attack > 0 ? std::min(1.f, static_cast<float>(i * attackStep)) : 1.f;
                env *= static_cast<float>(decayed);
                decayed *= decayStep;
                // Closing fade over the last 4 ms, 192 samples at 48000; the final sample has left
                // = 1 and is scaled by 1/192.
                const double left = static_cast<double>(count - i);
                if (left < fadeSamples) env *= static_cast<float>(left / fadeSamples);
                out[i] += Oscillator(p.wave, phase, noise) * env * p.gain;
            }
            continue;
        }
        for (size_t i = 0; i < count && first + i < clip.samples.size(); ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            const double f =
                ratio != 0 ? p.fromHz * std::exp(ratio * (t / std::max(1e-6f, p.seconds))) : p.fromHz;
            const double wobble =
                p.vibratoHz > 0 ? 1 + p.vibratoDepth * std::sin(kTwoPi * p.vibratoHz * t) : 1;
            // Phase is accumulated rather than computed as f * t, so a changing frequency bends
            // the wave without jumps.
            phase += f * wobble / sampleRate;
            float s = Oscillator(p.wave, phase, noise);
            if (p.wave == Wave::Noise) {
                // The sweep sets how bright the noise is.
                const float a = static_cast<float>(std::min(1.0, kTwoPi * f / sampleRate));
                // One-pole low-pass: the closer a is to 1, the more of each new noise value gets
                // through. At 48000, f = 1000 gives a of about 0.13.
                lowpassed += a * (s - lowpassed);
                s = lowpassed * 1.5f;
            }
            float env = p.attack > 0 ? std::min(1.f, static_cast<float>(t / p.attack)) : 1.f;
            env *= static_cast<float>(decayed);
            decayed *= decayStep;
            // A short fade at the end avoids a click.
            const double left = (count - i) / static_cast<double>(sampleRate);
            if (left < 0.004) env *= static_cast<float>(left / 0.004);
            clip.samples[first + i] += s * env * p.gain;
        }
    }
    return clip;
}

AudioClip SynthesizeLoop(const std::string& name, const std::vector<Partial>& partials, float loopSeconds,
                         int sampleRate) {
    AudioClip clip = Synthesize(name, partials, sampleRate);
    const size_t loop = static_cast<size_t>(std::max(0.f, loopSeconds) * sampleRate);
    // Also keeps the modulo below from dividing by zero; the clip is then returned unfolded.
    if (loop == 0) return clip;
    // With a loop of 96000 samples, sample 96010 is added onto sample 10. A tail longer than the
    // loop wraps more than once.
    for (size_t i = loop; i < clip.samples.size(); ++i) clip.samples[i % loop] += clip.samples[i];
    // Cuts off the folded tail, or pads with silence when the partials end before the loop does.
    clip.samples.resize(loop, 0.f);
    return clip;
}

}  // namespace platform
