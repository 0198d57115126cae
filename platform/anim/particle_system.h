#pragma once
// A particle emitter: bursts, rate over time, lifetime, start speed, cone,
// gravity, size and colour over life; world space or on a canvas.
#include <vector>

#include "platform/core/component.h"

namespace platform {

struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 0.2f;
};

struct ParticleBurst {
    float time = 0;
    int count = 10;
};

class ParticleSystem : public Component {
public:
    // Authored fields.
    float duration = 1.f;
    bool looping = false;
    bool playOnAwake = false;
    float startLifetime = 1.f;
    float startSpeed = 3.f;
    float startSize = 0.2f;
    float endSize = 0.f;      // size at the end of life (size over life)
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float gravityModifier = 0.f;
    float rateOverTime = 0.f;
    float coneAngle = 25.f;   // degrees around the object's up; 180 = sphere
    int maxParticles = 500;
    std::vector<ParticleBurst> bursts;
    bool worldSpace = true;
    bool onCanvas = false;    // positions are canvas pixels when true
    Ref<Transform> attractor; // particles home in on it over their life (coin flights)

    void Play();
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    /// Playing, or still showing particles.
    bool HasLiveParticles() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    void Awake() override;
    void Update() override;

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;
    float emitAccumulator_ = 0;
    size_t nextBurst_ = 0;
};

}  // namespace platform
