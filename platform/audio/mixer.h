#pragma once
// Mixes the clips being played into one mono stream, on two buses: effects
// (one-shot voices) and music (one looping track at a time, faded in and out).
// The game starts voices from the main thread; an audio device may pull the mix
// from its own thread, so every entry point takes the mixer's lock. A muted bus
// still advances its voices (a sound started while muted is not heard later,
// muted music carries on in time) and adds silence.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

class Mixer {
  public:
    explicit Mixer(int sampleRate = 48000) : sampleRate_(sampleRate) {}

    int sampleRate() const { return sampleRate_; }
    /// Starts an effect voice. `pitch` scales the playback rate (2 = an octave
    /// up, half as long); `gain` scales its samples. A null or empty clip is ignored.
    void Play(std::shared_ptr<const AudioClip> clip, float gain = 1.f, float pitch = 1.f);
    /// Loops `clip` on the music bus at `gain`, fading in over `fadeSeconds`
    /// while the track playing before fades out. The same clip already
    /// playing carries on untouched (a level restart does not restart it).
    void PlayMusic(std::shared_ptr<const AudioClip> clip, float gain = 1.f, float fadeSeconds = 0.5f);
    /// Fades the music out.
    void StopMusic(float fadeSeconds = 0.5f);
    /// Name of the track the music bus is playing (or fading into); empty for none.
    std::string MusicPlaying() const;
    /// Writes `count` samples of the mix to `out` (soft-clipped into [-1, 1]).
    void Mix(float* out, int count);
    /// Mutes the effects bus.
    void SetMuted(bool muted);
    bool muted() const;
    void SetMusicMuted(bool muted);
    bool musicMuted() const;
    void SetMasterGain(float g);
    /// Voices still sounding, on both buses.
    int ActiveVoices() const;
    /// Drops every voice, music included (a scene change does not cut sounds; this does).
    void StopAll();

  private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in clip samples
        double step = 1;      // clip samples per output sample
        float gain = 1;
        bool music = false;  // on the music bus, looping
        float fade = 1;      // music: current fade level ...
        float fadeStep = 0;  // ... and its change per output sample
        bool done = false;
    };
    void FadeOutMusicLocked(float fadeSeconds);

    mutable std::mutex mutex_;
    int sampleRate_;
    bool muted_ = false;
    bool musicMuted_ = false;
    float masterGain_ = 0.8f;
    std::vector<Voice> voices_;
};

}  // namespace platform
