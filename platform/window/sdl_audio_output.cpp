#include "platform/window/sdl_audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/core/log.h"

namespace platform {

namespace {

constexpr int kRate = 48000;

int16_t ToPcm(float s) { return static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f)); }

class SdlAudioOutput : public AudioOutput {
  public:
    SdlAudioOutput(Mixer& mixer, AudioClockMode mode) : mixer_(mixer), mode_(mode) {}
    ~SdlAudioOutput() override { Close(); }

    bool Open(std::string& whyNot) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            whyNot = SDL_GetError();
            return false;
        }
        subsystem_ = true;
        // A device that follows game time opens once the first frame's samples
        // are there: a paused SDL device still plays (and writes) silence.
        if (mode_ == AudioClockMode::FollowGameTime) return true;
        return OpenDevice(whyNot);
    }

    bool OpenDevice(std::string& whyNot) {
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = &SdlAudioOutput::Callback;
        want.userdata = this;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, 0);
        if (device_ == 0) {
            whyNot = SDL_GetError();
            return false;
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void FrameEnd(Mixer& mixer, float seconds) override {
        if (mode_ != AudioClockMode::FollowGameTime || failed_) return;
        owed_ += seconds * kRate;
        const int n = static_cast<int>(owed_);
        owed_ -= n;
        if (n <= 0) return;
        scratch_.resize(n);
        mixer.Mix(scratch_.data(), n);
        {
            std::lock_guard lock(mutex_);
            for (float s : scratch_) fifo_.push_back(ToPcm(s));
        }
        ready_.notify_all();
        if (!started_) {
            started_ = true;
            std::string whyNot;
            if (!OpenDevice(whyNot)) {
                failed_ = true;
                Log::Info("Sound: no audio device (" + whyNot + "); the game plays silently");
            }
        }
    }

    void Close() override {
        if (device_ != 0) {
            if (mode_ == AudioClockMode::FollowGameTime && started_) {
                // Let the device play out what the game has produced.
                std::unique_lock lock(mutex_);
                draining_ = true;
                ready_.notify_all();
                const auto limit = std::chrono::milliseconds(1000 + fifo_.size() * 1000 / kRate);
                drained_.wait_for(lock, limit, [this] { return fifo_.empty(); });
            }
            {
                std::lock_guard lock(mutex_);
                draining_ = closing_ = true;
            }
            ready_.notify_all();
            SDL_CloseAudioDevice(device_);
            device_ = 0;
        }
        if (subsystem_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystem_ = false;
        }
    }

  private:
    static void Callback(void* self, Uint8* stream, int len) {
        static_cast<SdlAudioOutput*>(self)->Fill(reinterpret_cast<int16_t*>(stream), len / 2);
    }

    void Fill(int16_t* out, int count) {
        if (mode_ == AudioClockMode::RealTime) {
            scratchThread_.resize(count);
            mixer_.Mix(scratchThread_.data(), count);
            for (int i = 0; i < count; ++i) out[i] = ToPcm(scratchThread_[i]);
            return;
        }
        // The game's frames are the clock: wait for them however late they come
        // (a loaded machine, a music loop rendered at a load), so no silence is
        // ever put into the stream; only the drain at close ends the wait.
        // Once the game's last samples are out, nothing more is written until
        // the device closes (the disk driver would otherwise keep writing
        // silence after the run for as long as the close takes to come).
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] {
            return closing_ || fifo_.size() >= static_cast<size_t>(count) || (draining_ && !fifo_.empty());
        });
        const int have = static_cast<int>(std::min(fifo_.size(), static_cast<size_t>(count)));
        std::copy(fifo_.begin(), fifo_.begin() + have, out);
        fifo_.erase(fifo_.begin(), fifo_.begin() + have);
        std::fill(out + have, out + count, int16_t{0});
        if (fifo_.empty()) drained_.notify_all();
    }

    Mixer& mixer_;
    AudioClockMode mode_;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    bool subsystem_ = false;
    bool started_ = false;
    bool failed_ = false;
    double owed_ = 0;  // samples of game time not yet produced
    std::vector<float> scratch_;
    std::vector<float> scratchThread_;
    std::mutex mutex_;
    std::condition_variable ready_, drained_;
    std::deque<int16_t> fifo_;
    bool draining_ = false;  // the game is done: what is left is played out
    bool closing_ = false;   // the device is closing: the callback fills without waiting
};

}  // namespace

std::unique_ptr<AudioOutput> OpenSdlAudio(Mixer& mixer, AudioClockMode mode, std::string& whyNot) {
    auto out = std::make_unique<SdlAudioOutput>(mixer, mode);
    if (!out->Open(whyNot)) return nullptr;
    return out;
}

}  // namespace platform
