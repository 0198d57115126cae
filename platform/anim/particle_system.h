#pragma once
// A particle emitter: bursts, rate over time, lifetime, start speed, cone,
// gravity, size and colour over life; world space or on a canvas.
//
// Space of the particle positions:
//   worldSpace (default)  world units; particles stay where they were emitted
//                         when the emitter moves
//   !worldSpace           the emitter's local space (the renderer applies the
//                         emitter's transform), so particles move with it
//   onCanvas              canvas units (reference pixels, origin at the
//                         bottom-left of the canvas the emitter sits under);
//                         the UI drawer draws them with the canvas. Gravity is
//                         100 canvas units per world unit.
// Random draws come from a generator seeded once from the world's Random when
// the component wakes, so a run with the same world seed plays the same
// particles, and particles never disturb the game's own random sequence.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_types.h"

namespace platform {

struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 0.2f;
    /// Free-flight position before any pull of the attractor.
    Vec3 free{0};
    /// Spin in degrees (coin sprites turn as they fly).
    float spin = 0;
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
    /// Fraction 0..1 by which each particle's speed and lifetime vary downwards.
    float randomness = 0.3f;
    float startSize = 0.2f;
    float endSize = 0.f;  // size at the end of life (size over life)
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float gravityModifier = 0.f;
    float rateOverTime = 0.f;
    float coneAngle = 25.f;  // degrees around the object's up; 180 = sphere
    /// Particles start this far from the emitter's centre (world or canvas units).
    float shapeRadius = 0.f;
    int maxParticles = 500;
    std::vector<ParticleBurst> bursts;
    bool worldSpace = true;
    bool onCanvas = false;     // positions are canvas pixels when true
    Ref<Transform> attractor;  // particles home in on it over their life (coin flights)
    /// Drawn as coins instead of discs (canvas particles).
    bool coinSprite = false;

    /// Starts emitting from the beginning of the duration (again, if playing).
    void Play();
    /// Stops emitting; live particles fly on unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    /// Emits `count` particles now (up to maxParticles alive).
    void Emit(int count);
    /// Playing: from Play until Stop, or, for a system that is not looping,
    /// until its duration has passed and its last particle has died.
    bool isPlaying() const { return playing_; }
    /// Still emitting (within the duration of a playing system).
    bool isEmitting() const { return emitting_; }
    /// Playing, or still showing particles.
    bool HasLiveParticles() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;
    /// Seconds into the current duration.
    float time() const { return time_; }

    /// Advances emission and particles by `dt` seconds (Update uses the
    /// frame's scaled delta time).
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    Vec3 EmitterOrigin() const;
    Vec3 EmitterUp() const;
    bool AttractorPoint(Vec3& out) const;
    float Draw01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitAccumulator_ = 0;
    size_t nextBurst_ = 0;
    std::mt19937 rng_{1u};
};

}  // namespace platform

GLOOPA_RECORD_DECL(platform::ParticleBurst)
