#pragma once
// The world's sound: one mixer and the device it plays through. With no
// device (headless runs, tests, a machine without sound) the mixer is still
// there and sounds are started as usual; nothing is heard and nothing fails.
#include <memory>

#include "platform/audio/mixer.h"
#include "platform/core/world_system.h"

namespace platform {

/// Where the mix goes. Devices that follow game time (fixed-frame runs) take
/// each frame's samples in FrameEnd; devices that run on their own clock pull
/// from the mixer themselves and ignore it.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    /// After each frame, with the frame's unscaled duration.
    virtual void FrameEnd(Mixer& mixer, float seconds) {}
    /// Plays out what is queued and lets the device go.
    virtual void Close() {}
};

class AudioSystem : public WorldSystem {
  public:
    explicit AudioSystem(World&) {}
    ~AudioSystem() override;

    Mixer& mixer() { return mixer_; }
    /// Replaces the device (the old one is closed); null means silence.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    bool hasOutput() const { return output_ != nullptr; }
    void OnFrameEnd(World& world) override;

  private:
    Mixer mixer_;
    std::unique_ptr<AudioOutput> output_;
};

}  // namespace platform
