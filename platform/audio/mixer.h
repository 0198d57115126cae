#pragma once
// Mixes the clips being played into one mono stream. The game starts voices
// from the main thread; an audio device may pull the mix from its own thread,
// so every entry point takes the mixer's lock. A muted mixer still advances its
// voices (a sound started while muted is not heard later) and writes silence.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

class Mixer {
  public:
    explicit Mixer(int sampleRate = 48000) : sampleRate_(sampleRate) {}

    int sampleRate() const { return sampleRate_; }
    /// Starts a voice. `pitch` scales the playback rate (2 = an octave up,
    /// half as long); `gain` scales its samples. A null or empty clip is ignored.
    void Play(std::shared_ptr<const AudioClip> clip, float gain = 1.f, float pitch = 1.f);
    /// Writes `count` samples of the mix to `out` (soft-clipped into [-1, 1]).
    void Mix(float* out, int count);
    void SetMuted(bool muted);
    bool muted() const;
    void SetMasterGain(float g);
    /// Voices still sounding.
    int ActiveVoices() const;
    /// Drops every voice (a scene change does not cut sounds; this does).
    void StopAll();

  private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in clip samples
        double step = 1;      // clip samples per output sample
        float gain = 1;
    };
    mutable std::mutex mutex_;
    int sampleRate_;
    bool muted_ = false;
    float masterGain_ = 0.8f;
    std::vector<Voice> voices_;
};

}  // namespace platform
