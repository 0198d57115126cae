/*
 * Steps particle systems and trails by hand with fixed time steps, then compares counts, play
 * states and positions with values worked out from the settings. A system emits from its bursts
 * and rate after Play, and what it emitted stays until its lifetime ends or it is cleared. One
 * TEST uses a system for two runs in a row, so settings such as the duration carry over from the
 * first run to the second.
 */
#include "platform/anim/particle_system.h"

#include <gtest/gtest.h>

#include "platform/anim/trail_renderer.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

using namespace platform;

namespace {

// Does not call Play. The lifetime of 1 s and the cap of 100 are only defaults that a test may
// change afterwards.
ParticleSystem* MakeEmitter(World& w, const char* name = "FX") {
    auto* ps = w.CreateObject(name)->AddComponent<ParticleSystem>();
    ps->startLifetime = 1.f;
    ps->maxParticles = 100;
    return ps;
}

}  // namespace

TEST(ParticleSystem, BurstsRateStopAndLifetime) {
    World w;
    ParticleSystem* ps = MakeEmitter(w);
    ps->duration = 2.f;
    ps->bursts = {{0.5f, 7}, {0.f, 10}};  // out of order on purpose
    EXPECT_FALSE(ps->isPlaying());
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 0);  // not playing: nothing is emitted

    ps->Play();
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Simulate(0.5f);
    // The clock now stands at 0.6 s, past the burst at 0.5 s, so 10 + 7 = 17. The first ten are
    // 0.6 s old at most and still alive.
    EXPECT_EQ(ps->particleCount(), 17);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->HasLiveParticles());  // stopped, but the particles fly on
    // Longer than the 1 s lifetime, so even the seven youngest particles expire in this one step.
    ps->Simulate(1.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->HasLiveParticles());

    // Rate over time, capped by maxParticles; a non-looping system stops by itself.
    ps->bursts.clear();
    ps->rateOverTime = 50.f;
    ps->startLifetime = 10.f;
    ps->Play();
    for (int i = 0; i < 50; ++i) ps->Simulate(0.02f);  // 1 s
    EXPECT_NEAR(ps->particleCount(), 50, 1);
    for (int i = 0; i < 100; ++i) ps->Simulate(0.02f);
    // Three seconds have run but the duration is still 2 s, so 2 × 50 = 100 particles were due,
    // which is also the cap. The 10 s lifetime means none has died yet.
    EXPECT_EQ(ps->particleCount(), 100);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // until its last particle dies
    ps->Simulate(10.f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    ps->Simulate(0.1f);
    // The argument makes Stop drop the live particles at once, unlike the plain Stop above, which
    // let them fly on.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystem, LoopingRepeatsBurstsAndPlayOnEnable) {
    World w;
    w.BeginBuild();
    ParticleSystem* ps = MakeEmitter(w);
    ps->looping = true;
    ps->playOnAwake = true;
    ps->duration = 0.5f;
    ps->startLifetime = 5.f;
    ps->bursts = {{0.f, 3}};
    w.EndBuild();
    EXPECT_TRUE(ps->isPlaying());
    for (int i = 0; i < 95; ++i) ps->Simulate(0.02f);  // 1.9 s: into the 4th pass
    // Passes begin at 0, 0.5, 1.0 and 1.5 s, so the burst fires four times: 4 × 3 = 12. The 5 s
    // lifetime keeps the first ones alive.
    EXPECT_EQ(ps->particleCount(), 12);
    ps->gameObject()->SetActive(false);  // switched off: stopped and cleared
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystem, SameWorldSeedSameParticlesAndAttractorCatchesThem) {
    // Builds a new world for each run and seeds it before the emitter exists, so the seed is the
    // only thing that differs between runs.
    auto run = [](uint64_t seed) {
        World w;
        w.random().Seed(seed);
        ParticleSystem* ps = MakeEmitter(w);
        ps->bursts = {{0.f, 5}};
        ps->gravityModifier = 1.f;
        ps->Play();
        ps->Simulate(0.3f);
        std::vector<Vec3> out;
        for (const Particle& p : ps->particles()) out.push_back(p.position);
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));

    World w;
    ParticleSystem* ps = MakeEmitter(w);
    SceneObject* counter = w.CreateObject("Counter");
    counter->transform()->SetPosition({3, 8, 0});
    ps->attractor.Reset(counter->transform());
    ps->randomness = 0.f;
    ps->bursts = {{0.f, 4}};
    ps->Play();
    ps->Simulate(0.5f);
    for (const Particle& p : ps->particles()) EXPECT_GT(glm::length(p.position - Vec3(3, 8, 0)), 0.5f);
    // 0.99 s in total, just inside the 1 s lifetime: the particles must have reached the target
    // but not yet expired.
    ps->Simulate(0.49f);
    ASSERT_EQ(ps->particleCount(), 4);
    for (const Particle& p : ps->particles()) EXPECT_LT(glm::length(p.position - Vec3(3, 8, 0)), 0.05f);
}

TEST(TrailRenderer, KeepsPointsForItsTime) {
    World w;
    auto* trail = w.CreateObject("Ball")->AddComponent<TrailRenderer>();
    trail->time = 0.1f;
    for (int i = 0; i < 20; ++i) {
        trail->transform()->SetPosition({static_cast<float>(i), 0, 0});
        w.Step(0.02f);
    }
    // Points younger than 0.1 s: the last 6 frames (ages 0 .. 0.1).
    ASSERT_GE(trail->points().size(), 5u);
    // The point aged 0.1 s sits right on the limit, where float rounding may keep or drop it, so 5
    // and 6 both pass.
    ASSERT_LE(trail->points().size(), 6u);
    EXPECT_EQ(trail->points().back(), Vec3(19, 0, 0));
    // Points run from oldest to newest, so this checks that the trail narrows towards its tail.
    EXPECT_GT(trail->WidthAt(trail->points().size() - 1), trail->WidthAt(0));
    trail->Clear();
    EXPECT_TRUE(trail->points().empty());
}
