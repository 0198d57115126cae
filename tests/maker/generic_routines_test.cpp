/*
 * Runs the timing and movement helpers in a small simulated world and checks when their callbacks
 * fire and where the moved objects end up. Each test gets its own world with an owner, whose life
 * bounds the routines, and a mover that serves as the moved object. Time advances only when the
 * world is stepped, so a check made before any step sees just what the call did at once. The
 * callbacks capture test locals by reference and count their runs, which lets the checks tell no
 * call from one call or several.
 */
#include "maker/generic_routines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/transform.h"
#include "platform/core/world.h"

using namespace platform;
using MorvoResources::MorvoUtils::GenericRoutines;

namespace {

constexpr float kDt = 1.f / 60.f;

// An empty component is enough here: routines are started on a component, and its running count
// tells whether they have ended.
struct Owner : Component {};

struct RoutineWorld : ::testing::Test {
    // Must stay the first member, because the initialisers below create their objects in it and
    // members are initialised in declaration order.
    World w;
    Owner* owner = w.CreateObject("owner")->AddComponent<Owner>();
    Transform* mover = w.CreateObject("mover")->transform();
};

}  // namespace

TEST_F(RoutineWorld, DoAfterTimeRunsOnceNotBeforeItsTime) {
    int runs = 0;
    // If the effect never ran, this value makes the difference negative, so the lower bound below
    // fails too.
    float ranAt = -1;
    const float calledAt = Time::time();
    GenericRoutines::DoAfterTime(
        0.5f,
        [&] {
            ++runs;
            ranAt = Time::time();
        },
        owner);
    // Twice the delay, so an effect that repeated would be counted a second time.
    w.RunFor(1.f, kDt);
    EXPECT_EQ(runs, 1);
    EXPECT_GE(ranAt - calledAt, 0.5f - 1e-4f);
    // The effect can only run on a frame, so it may be up to one frame late. At 1/60 s the delay
    // is 30 frames, and rounding in the summed time may push it to the 31st.
    EXPECT_LT(ranAt - calledAt, 0.5f + kDt + 1e-4f);
}

// Covers three ways to lack an owner: it dies while the routine waits, it is already marked dead
// at the call, or it is null. The last two use a zero delay, which with a live owner would run the
// effect during the call itself.
TEST_F(RoutineWorld, DeadOwnerMeansNothingRuns) {
    int runs = 0;
    GenericRoutines::DoAfterTime(
        0.1f, [&] { ++runs; }, owner);
    w.Destroy(owner->gameObject());
    // Destroyed in this frame: the owner reads as dead before it is deleted.
    GenericRoutines::DoAfterTime(
        0.f, [&] { ++runs; }, owner);
    GenericRoutines::DoAfterTime(
        0.f, [&] { ++runs; }, nullptr);
    w.RunFor(0.5f, kDt);
    EXPECT_EQ(runs, 0) << "a routine dies with its owner, and a dead owner starts none";
}

TEST_F(RoutineWorld, ZeroAndNegativeWaitsFinishAtFirstResumption) {
    for (float s : {0.f, -1.f}) {
        // The wait is only an object until it is handed to StartRoutine. No step follows, so a
        // count of zero means it finished within the start.
        Routine r = GenericRoutines::WaitSeconds(s);
        const RoutineId id = owner->StartRoutine(std::move(r));
        (void)id;
        EXPECT_EQ(owner->RunningRoutineCount(), 0) << s;
    }
    int runs = 0;
    GenericRoutines::DoAfterTime(
        0.f, [&] { ++runs; }, owner);
    EXPECT_EQ(runs, 1) << "a zero delay runs the effect when started";
}

TEST_F(RoutineWorld, RealTimeWaitRunsAtTimeScaleZero) {
    int real = 0, scaled = 0;
    // This helper returns a routine that the caller must start, while DoAfterTime starts its own
    // on the owner it is given.
    owner->StartRoutine(GenericRoutines::DoAfterRealTime(0.3f, [&] { ++real; }));
    GenericRoutines::DoAfterTime(
        0.3f, [&] { ++scaled; }, owner);
    // Scaled time stands still from here on, so the second effect stays 0.3 s away however many
    // frames run. The 0.5 s below still pass in real time.
    Time::SetTimeScale(0);
    w.RunFor(0.5f, kDt);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
}

TEST_F(RoutineWorld, InterpolateReachesTheEndThenCallsBackOneFrameLater) {
    mover->SetPosition({0, 0, 0});
    std::vector<Vec3> pts = {{2, 2, 0}, {4, 0, 0}};
    long long endFrame = -1, callbackFrame = -1;
    float midY = 0;
    GenericRoutines::Interpolate(
        mover, 0.5f, [&] { callbackFrame = Time::frameCount(); }, owner, &pts);
    // The frame limit ends the loop if the callback never comes; the move itself needs only about
    // 30 frames.
    while (callbackFrame < 0 && Time::frameCount() < 200) {
        w.Step(kDt);
        // Keeps the first frame on which the end is reached exactly, so that later frames spent
        // there don't shift it.
        if (endFrame < 0 && mover->position() == Vec3(4, 0, 0)) endFrame = Time::frameCount();
        // On this curve x = 4t and y = 4t(1 - t), so x = 2 is the half-way point with y = 1. A
        // frame moves x by about 0.13 and the window is 0.2 wide, so at least one frame falls
        // inside.
        if (std::abs(mover->position().x - 2.f) < 0.1f) midY = mover->position().y;
    }
    EXPECT_EQ(mover->position(), Vec3(4, 0, 0));
    EXPECT_EQ(callbackFrame, endFrame + 1);
    EXPECT_NEAR(midY, 1.f, 0.1f) << "a quadratic curve is bent half-way towards its middle point";
}

TEST_F(RoutineWorld, InterpolateGuardsMoveNothing) {
    mover->SetPosition({1, 1, 1});
    int calls = 0;
    std::vector<Vec3> empty, one = {{5, 5, 5}};
    GenericRoutines::Interpolate(
        mover, 0.5f, [&] { ++calls; }, owner, &empty);
    GenericRoutines::Interpolate(
        mover, 0.5f, [&] { ++calls; }, owner, nullptr);
    // A zero duration is refused here, unlike in MoveTo, which then places the object on its goal
    // at once.
    GenericRoutines::Interpolate(
        mover, 0.f, [&] { ++calls; }, owner, &one);
    w.RunFor(1.f, kDt);
    EXPECT_EQ(mover->position(), Vec3(1, 1, 1));
    EXPECT_EQ(calls, 0);
    // A destroyed moved object: nothing more moves, no callback.
    GenericRoutines::Interpolate(
        mover, 0.5f, [&] { ++calls; }, owner, &one);
    // One frame lets the move get under way, so the destruction interrupts a running routine.
    w.Step(kDt);
    w.Destroy(mover->gameObject());
    w.RunFor(1.f, kDt);
    EXPECT_EQ(calls, 0);
}

TEST_F(RoutineWorld, InterpolateFromTransformsUsesPositionsAtTheCall) {
    Transform* a = w.CreateObject("a")->transform();
    a->SetPosition({3, 0, 0});
    mover->SetPosition({0, 0, 0});
    GenericRoutines::Interpolate(mover, 0.2f, nullptr, owner, std::vector<Transform*>{a});
    // Moved after the call but before any step: the mover must still end at the old x = 3. The
    // null callback above is accepted as well.
    a->SetPosition({9, 9, 9});
    w.RunFor(0.5f, kDt);
    EXPECT_EQ(mover->position(), Vec3(3, 0, 0));
}

TEST_F(RoutineWorld, MoveToFollowsAMovingTarget) {
    Transform* target = w.CreateObject("target")->transform();
    mover->SetPosition({0, 0, 0});
    bool done = false;
    GenericRoutines::MoveTo(
        mover, 0.5f, target, Vec3(0, 1, 0), [&] { done = true; }, owner);
    for (int i = 0; i < 60; ++i) {
        // The target moves before the step, so the routine sees this frame's position. Leaving the
        // loop as soon as it is done keeps the two positions comparable below.
        target->SetPosition({static_cast<float>(i) * 0.1f, 0, 0});
        w.Step(kDt);
        if (done) break;
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(mover->position(), target->position() + Vec3(0, 1, 0));

    // Without an offset, and with a zero time: placed on the goal at once.
    bool now = false;
    target->SetPosition({7, 7, 7});
    GenericRoutines::MoveTo(
        mover, 0.f, target, [&] { now = true; }, owner);
    // No step has run since the call, so both the placement and the callback happened inside it.
    EXPECT_TRUE(now);
    EXPECT_EQ(mover->position(), Vec3(7, 7, 7));
}

TEST_F(RoutineWorld, InterpolateFollowsTheBezierCurveOfItsControlPoints) {
    // Closed form of the curve through the start and the given points, to check
    // the level-by-level construction against.
    auto bezier = [](std::vector<Vec3> p, float t) {
        // Each pass blends neighbouring points and leaves one fewer, until one remains. Going
        // upwards, p[j + 1] still holds the previous level when p[j] is overwritten. For (1,0,0),
        // (2,4,0), (4,0,0) at t = 0.5 the first pass gives (1.5,2,0) and (3,2,0), the second
        // (2.25,2,0).
        for (size_t n = p.size(); n > 1; --n)
            for (size_t j = 0; j + 1 < n; ++j) p[j] = p[j] + (p[j + 1] - p[j]) * t;
        return p[0];
    };
    const std::vector<std::vector<Vec3>> cases = {
        {{4, 2, 0}},                         // straight line
        {{2, 4, 0}, {4, 0, 0}},              // quadratic
        {{0, 4, 0}, {4, 4, 2}, {4, 0, -2}},  // cubic
    };
    for (const auto& given : cases) {
        const Vec3 start(1, 0, 0);
        mover->SetPosition(start);
        // The list passed to Interpolate leaves out the start, which it takes from the object's
        // position, so the reference curve needs it put in front.
        std::vector<Vec3> control = {start};
        control.insert(control.end(), given.begin(), given.end());
        const float duration = 0.5f;
        bool done = false;
        const float startTime = Time::time();
        GenericRoutines::Interpolate(
            mover, duration, [&] { done = true; }, owner, &given);
        for (int frame = 0; frame < 60 && !done; ++frame) {
            w.Step(kDt);
            if (done) break;
            // The last frame may land slightly past the duration; without the clamp the reference
            // would run beyond the end point.
            const float t = std::clamp((Time::time() - startTime) / duration, 0.f, 1.f);
            const Vec3 want = bezier(control, t);
            ASSERT_NEAR(glm::distance(mover->position(), want), 0.f, 1e-4f)
                << given.size() << " points, t=" << t;
        }
        EXPECT_TRUE(done) << given.size();
        EXPECT_EQ(mover->position(), given.back()) << given.size();
    }
}

TEST_F(RoutineWorld, MoveToStopsWhenItsObjectOrTargetIsDestroyed) {
    for (bool destroyTarget : {false, true}) {
        Transform* obj = w.CreateObject("obj")->transform();
        Transform* target = w.CreateObject("target")->transform();
        target->SetPosition({10, 0, 0});
        int calls = 0;
        GenericRoutines::MoveTo(
            obj, 0.5f, target, [&] { ++calls; }, owner);
        w.Step(kDt);
        w.Step(kDt);
        // Read before the destruction, because the object itself is the one destroyed in the first
        // round and must not be read afterwards.
        const Vec3 before = obj->position();
        EXPECT_GT(before.x, 0.f) << destroyTarget;
        w.Destroy((destroyTarget ? target : obj)->gameObject());
        if (destroyTarget) {
            // The goal is gone: the object stays where it was.
            w.RunFor(1.f, kDt);
            EXPECT_EQ(obj->position(), before);
        } else {
            w.RunFor(1.f, kDt);
        }
        EXPECT_EQ(calls, 0) << destroyTarget;
        // The routine has to end, not merely stop moving things, or it would stay on the owner for
        // good.
        EXPECT_EQ(owner->RunningRoutineCount(), 0) << destroyTarget;
    }
}
