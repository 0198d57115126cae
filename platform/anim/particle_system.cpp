/*
 * Runs a particle emitter on the CPU: it spawns particles into a list, moves and ages them, and
 * leaves drawing to whoever reads that list. Play resets the clock, the emission accumulator and
 * the burst cursor. Simulate then advances these, calls Emit for the particles now due, and moves
 * and removes the live ones. Emission and particle life are tracked separately, so particles
 * already in flight carry on after emission has ended. Positions, up direction and attractor
 * target must share one space, so the helpers that compute them branch on onCanvas first and
 * worldSpace second.
 */
#include "platform/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/ui_layout.h"

GLOOPA_RECORD_DEF(platform::ParticleBurst) {
    r.Field("time", &platform::ParticleBurst::time);
    r.Field("count", &platform::ParticleBurst::count);
}

namespace platform {

GLOOPA_COMPONENT(ParticleSystem, "ParticleSystem") {
    t.Field("duration", &ParticleSystem::duration);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("randomness", &ParticleSystem::randomness);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("endSize", &ParticleSystem::endSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("endColor", &ParticleSystem::endColor);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime);
    t.Field("coneAngle", &ParticleSystem::coneAngle);
    t.Field("shapeRadius", &ParticleSystem::shapeRadius);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("worldSpace", &ParticleSystem::worldSpace);
    t.Field("onCanvas", &ParticleSystem::onCanvas);
    t.Field("attractor", &ParticleSystem::attractor);
    t.Field("coinSprite", &ParticleSystem::coinSprite);
    t.Method("Play", &ParticleSystem::Play);
    t.Method("Stop", static_cast<void (ParticleSystem::*)(bool)>(&ParticleSystem::Stop));
    t.Method("Emit", &ParticleSystem::Emit);
}

namespace {
constexpr float kGravity = 9.81f;
constexpr float kCanvasUnitsPerWorldUnit = 100.f;
}  // namespace

void ParticleSystem::Awake() {
    // Without a world the generator keeps the fixed seed from its declaration.
    if (World* w = world()) rng_.seed(static_cast<uint32_t>(w->random().Range(0, 0x7fffffff)));
}

// Like an effect object that is switched on: it starts playing if it plays on
// awake, and switching it off clears it.
void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::Play() {
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitAccumulator_ = 0;
    nextBurst_ = 0;
    // Simulate walks the bursts with a single forward cursor, so they must be in time order. The
    // stable sort keeps bursts with equal times in their authored order.
    std::stable_sort(bursts.begin(), bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

// Particles left alive by an uncleared stop still move and expire, because Simulate updates them
// whether or not the system is emitting.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) particles_.clear();
}

float ParticleSystem::Draw01() { return std::uniform_real_distribution<float>(0.f, 1.f)(rng_); }

Vec3 ParticleSystem::EmitterOrigin() const {
    if (onCanvas) return Vec3(ui::CanvasPointOf(transform()), 0);
    return worldSpace ? transform()->position() : Vec3(0);
}

Vec3 ParticleSystem::EmitterUp() const {
    if (onCanvas) {
        // The emitter's up turned in the canvas plane (z rotation only).
        const Vec3 up = transform()->rotation() * Vec3(0, 1, 0);
        const Vec2 flat(up.x, up.y);
        // An up axis pointing almost straight out of the canvas leaves nearly nothing after
        // flattening, and normalising that would divide by about zero, so canvas up is used
        // instead.
        return glm::length(flat) > 1e-4f ? Vec3(glm::normalize(flat), 0) : Vec3(0, 1, 0);
    }
    return worldSpace ? transform()->up() : Vec3(0, 1, 0);
}

bool ParticleSystem::AttractorPoint(Vec3& out) const {
    Transform* a = attractor.Get();
    if (!a) return false;
    if (onCanvas)
        out = Vec3(ui::CanvasPointOf(a), 0);
    else if (worldSpace)
        out = a->position();
    else
        out = transform()->InverseTransformPoint(a->position());
    return true;
}

void ParticleSystem::Emit(int count) {
    if (!gameObject()) return;
    const Vec3 origin = EmitterOrigin();
    const Vec3 up = EmitterUp();
    const float cone = std::clamp(coneAngle, 0.f, 180.f) * math::kDeg2Rad;
    // Two axes across `up`, for directions in the cone.
    const Vec3 side = math::Normalized(std::fabs(up.y) < 0.9f ? math::Cross(up, Vec3(0, 1, 0))
                                                              : math::Cross(up, Vec3(1, 0, 0)));
    // `side` is unit length and perpendicular to `up`, so with a unit `up` this third axis needs
    // no normalising.
    const Vec3 side2 = math::Cross(up, side);
    // The cap is measured once, before the loop adds anything: with 498 of 500 alive, Emit(10)
    // adds 2. The max covers a maxParticles lowered below the current count.
    const int room = std::max(0, maxParticles - particleCount());
    for (int i = 0; i < std::min(count, room); ++i) {
        Vec3 dir;
        if (onCanvas) {
            // In the canvas plane: an angle within the cone on either side of up.
            const float a = (Draw01() * 2.f - 1.f) * cone;
            const Vec2 u(up.x, up.y);
            dir = Vec3(u.x * std::cos(a) - u.y * std::sin(a), u.x * std::sin(a) + u.y * std::cos(a), 0);
        } else {
            // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's
            // solid angle instead of crowding them around `up`. For a 90 degree cone a draw of 0.5
            // gives a cosine of 0.5, which is 60 degrees off axis.
            const float cosT = 1.f - Draw01() * (1.f - std::cos(cone));
            // Rounding could push the difference just below zero, and the square root would then
            // be NaN.
            const float sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
            const float phi = Draw01() * 6.2831853f;
            dir = up * cosT + (side * std::cos(phi) + side2 * std::sin(phi)) * sinT;
        }
        // With randomness 0.3 the factor lies between 0.7 and 1, so a startSpeed of 3 gives speeds
        // from 2.1 to 3.
        const float vary = 1.f - math::Clamp01(randomness) * Draw01();
        Particle p;
        p.position = p.free = origin + dir * (shapeRadius * Draw01());
        p.velocity = dir * (startSpeed * vary);
        // Lifetime varies half as much as speed: randomness 0.3 shortens it by at most 15 percent.
        // The floor of 0.01 keeps the divisions by lifetime elsewhere valid.
        p.lifetime = std::max(0.01f, startLifetime * (1.f - math::Clamp01(randomness) * 0.5f * Draw01()));
        p.size = startSize;
        p.spin = Draw01() * 360.f;
        particles_.push_back(p);
    }
}

// Colours come from the system's current fields, so changing them also recolours particles already
// in flight.
Color ParticleSystem::ColorAt(const Particle& p) const {
    return Color::Lerp(startColor, endColor, math::Clamp01(p.age / p.lifetime));
}

float ParticleSystem::SizeAt(const Particle& p) const {
    return math::Lerp(startSize, endSize, math::Clamp01(p.age / p.lifetime));
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (emitting_) {
        time_ += dt;
        // The fraction left after whole particles are taken carries over, so low rates still emit.
        // At 10 per second and steps of 0.016 s it grows by 0.16, and the seventh step reaches
        // 1.12, emits one and keeps 0.12.
        emitAccumulator_ += rateOverTime * dt;
        const int n = static_cast<int>(emitAccumulator_);
        emitAccumulator_ -= static_cast<float>(n);
        if (n > 0) Emit(n);
        // Bursts now due, each once per pass; a burst at 0 fires on the first step.
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) {
            Emit(bursts[nextBurst_].count);
            ++nextBurst_;
        }
        if (time_ >= duration) {
            if (looping && duration > 0) {
                // Keeping the remainder holds the loop in phase. With duration 1 and time 1.02 the
                // new pass starts at 0.02, so a burst at 0 fires in this same step while one at
                // 0.5 waits.
                time_ = std::fmod(time_, duration);
                nextBurst_ = 0;
                while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) {
                    Emit(bursts[nextBurst_].count);
                    ++nextBurst_;
                }
            } else {
                emitting_ = false;
            }
        }
    }
    const float g = gravityModifier * kGravity * (onCanvas ? kCanvasUnitsPerWorldUnit : 1.f);
    Vec3 target;
    const bool homing = AttractorPoint(target);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before the position uses it, so gravity already affects a particle in
        // the step that emits it.
        p.velocity.y -= g * dt;
        p.free += p.velocity * dt;
        p.spin += 180.f * dt;
        if (homing) {
            // Eased pull: the flight starts free and ends on the target.
            const float t = math::Clamp01(p.age / p.lifetime);
            // Smoothstep: the pull is about 0.16 at a quarter of the life, 0.5 at half and 1 at
            // the end. It blends only the shown position, so `free` and the velocity never feel
            // the attractor.
            const float pull = t * t * (3.f - 2.f * t);
            p.position = math::Lerp(p.free, target, pull);
        } else {
            p.position = p.free;
        }
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Runs after expired particles are erased, so a finished one-shot stops playing in the very
    // step its last particle dies.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() {
    if (World* w = world()) Simulate(w->clock().deltaTime);
}

}  // namespace platform
