/*
 * Turns started voices into one block of samples each time Mix runs. Play and PlayMusic append
 * voices to a shared list; Mix steps each one through its clip, adds it to the output and removes
 * those marked done. Fades are set up by PlayMusic and StopMusic but advance sample by sample
 * inside Mix, so they stand still while nobody pulls samples. One non-recursive mutex guards the
 * list, the mutes and the master gain.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Effect voices beyond this many drop the oldest: a burst of coins must not pile up.
constexpr size_t kMaxEffectVoices = 24;

// Share of a full fade made per output sample: 0.5 seconds at 48000 gives 1/24000, while zero or
// less completes it in one sample.
float FadeStep(float seconds, int rate) { return seconds > 0 ? 1.f / (seconds * rate) : 1.f; }
}  // namespace

void Mixer::Play(std::shared_ptr<const AudioClip> clip, float gain, float pitch) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0 || !(pitch > 0) || !(gain > 0)) return;
    std::lock_guard lock(mutex_);
    const auto effects =
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.music; });
    // Voices are appended, so the first non-music one is the oldest; music neither counts towards
    // the limit nor gets dropped.
    if (static_cast<size_t>(effects) >= kMaxEffectVoices)
        voices_.erase(std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.music; }));
    Voice v;
    // A 24000 Hz clip at pitch 1 in a 48000 Hz mix steps by 0.5, so it takes two output samples to
    // cross one clip sample.
    v.step = static_cast<double>(pitch) * clip->sampleRate / sampleRate_;
    v.gain = gain;
    v.clip = std::move(clip);
    voices_.push_back(std::move(v));
}

void Mixer::PlayMusic(std::shared_ptr<const AudioClip> clip, float gain, float fadeSeconds) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0 || !(gain > 0)) return;
    std::lock_guard lock(mutex_);
    // A negative fadeStep marks a track on its way out, so asking for that clip again starts a new
    // voice from its beginning.
    for (Voice& v : voices_)
        if (v.music && v.fadeStep >= 0 && v.clip == clip) {
            v.gain = gain;
            return;
        }
    FadeOutMusicLocked(fadeSeconds);
    Voice v;
    v.step = static_cast<double>(clip->sampleRate) / sampleRate_;
    v.gain = gain;
    v.music = true;
    v.fade = fadeSeconds > 0 ? 0.f : 1.f;
    v.fadeStep = FadeStep(fadeSeconds, sampleRate_);
    v.clip = std::move(clip);
    voices_.push_back(std::move(v));
}

void Mixer::StopMusic(float fadeSeconds) {
    std::lock_guard lock(mutex_);
    FadeOutMusicLocked(fadeSeconds);
}

// The caller must already hold mutex_. The fade runs down from the current level, so a track only
// half faded in falls silent in half of fadeSeconds.
void Mixer::FadeOutMusicLocked(float fadeSeconds) {
    for (Voice& v : voices_)
        if (v.music) {
            v.fadeStep = -FadeStep(fadeSeconds, sampleRate_);
            if (fadeSeconds <= 0) v.done = true;
        }
}

std::string Mixer::MusicPlaying() const {
    std::lock_guard lock(mutex_);
    for (const Voice& v : voices_)
        if (v.music && v.fadeStep >= 0 && !v.done) return v.clip->name;
    return {};
}

void Mixer::Mix(float* out, int count) {
    std::fill(out, out + count, 0.f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.done) continue;
        const std::vector<float>& s = v.clip->samples;
        const size_t n = s.size();
        // Play and PlayMusic refuse empty clips, so n is at least 1 and n - 1 cannot wrap round.
        const double last = static_cast<double>(n - 1);
        const bool silent = v.music ? musicMuted_ : muted_;
        if (v.music) {
            // Looping: the sample after the last is the first again.
            for (int i = 0; i < count; ++i) {
                const size_t k = static_cast<size_t>(v.position);
                const float frac = static_cast<float>(v.position - k);
                const float a = s[k], b = s[k + 1 < n ? k + 1 : 0];
                v.fade = std::clamp(v.fade + v.fadeStep, 0.f, 1.f);
                if (!silent) out[i] += (a + (b - a) * frac) * v.gain * v.fade;
                v.position += v.step;
                if (v.position >= static_cast<double>(n)) v.position -= static_cast<double>(n);
            }
            if (v.fadeStep < 0 && v.fade <= 0) v.done = true;
            continue;
        }
        for (int i = 0; i < count && v.position <= last; ++i) {
            const size_t k = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - k);
            const float a = s[k], b = k + 1 < n ? s[k + 1] : 0.f;
            if (!silent) out[i] += (a + (b - a) * frac) * v.gain;
            v.position += v.step;
        }
        if (v.position > last) v.done = true;
    }
    // Erasing waits until the loop is over because it would invalidate the iteration. A track
    // stopped without a fade also stays in the list, and in ActiveVoices, until this point.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.done; }),
                  voices_.end());
    for (int i = 0; i < count; ++i) {
        // Soft clip: loud overlaps saturate instead of wrapping (tanh(0) is 0:
        // silence stays exact silence).
        out[i] = std::tanh(out[i] * masterGain_);
    }
}

void Mixer::SetMuted(bool m) {
    std::lock_guard lock(mutex_);
    muted_ = m;
}

bool Mixer::muted() const {
    std::lock_guard lock(mutex_);
    return muted_;
}

void Mixer::SetMusicMuted(bool m) {
    std::lock_guard lock(mutex_);
    musicMuted_ = m;
}

bool Mixer::musicMuted() const {
    std::lock_guard lock(mutex_);
    return musicMuted_;
}

void Mixer::SetMasterGain(float g) {
    std::lock_guard lock(mutex_);
    masterGain_ = std::max(0.f, g);
}

int Mixer::ActiveVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void Mixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

}  // namespace platform
