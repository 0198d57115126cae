/*
 * Hands the mixer to the current output after each frame, and closes an output before it is
 * replaced or destroyed.
 */
#include "platform/audio/audio_system.h"

#include "platform/core/world.h"

namespace platform {

AudioSystem::~AudioSystem() { SetOutput(nullptr); }

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
    if (output_) output_->Close();
    output_ = std::move(output);
}

void AudioSystem::OnFrameEnd(World& world) {
    if (output_) output_->FrameEnd(mixer_, world.clock().unscaledDeltaTime);
}

}  // namespace platform
