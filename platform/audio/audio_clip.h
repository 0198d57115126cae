#pragma once
// A sound held in memory: mono float samples in [-1, 1] at one sample rate.
#include <string>
#include <vector>

namespace platform {

struct AudioClip {
    std::string name;
    int sampleRate = 48000;
    std::vector<float> samples;

    float Seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.f; }
};

}  // namespace platform
