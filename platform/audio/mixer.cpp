#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Voices beyond this many drop the oldest: a burst of coins must not pile up.
constexpr size_t kMaxVoices = 24;
}  // namespace

void Mixer::Play(std::shared_ptr<const AudioClip> clip, float gain, float pitch) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0 || !(pitch > 0) || !(gain > 0)) return;
    std::lock_guard lock(mutex_);
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
    Voice v;
    v.step = static_cast<double>(pitch) * clip->sampleRate / sampleRate_;
    v.gain = gain;
    v.clip = std::move(clip);
    voices_.push_back(std::move(v));
}

void Mixer::Mix(float* out, int count) {
    std::fill(out, out + count, 0.f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const std::vector<float>& s = v.clip->samples;
        const double last = static_cast<double>(s.size() - 1);
        for (int i = 0; i < count && v.position <= last; ++i) {
            const size_t k = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - k);
            const float a = s[k], b = k + 1 < s.size() ? s[k + 1] : 0.f;
            if (!muted_) out[i] += (a + (b - a) * frac) * v.gain;
            v.position += v.step;
        }
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) { return v.position > v.clip->samples.size() - 1; }),
                  voices_.end());
    if (muted_) return;
    for (int i = 0; i < count; ++i) {
        // Soft clip: loud overlaps saturate instead of wrapping.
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
