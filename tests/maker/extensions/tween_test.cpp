/*
 * Runs the tween routines for transforms and number labels on an owner component and steps the
 * world by fixed frames to look at them part way and after the end. StartRoutine carries a routine
 * to its first wait at once, so starting values and zero durations can be checked without a frame.
 * Transform movement is eased, whereas label counting is linear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maker/extensions/text_label_extensions.h"
#include "maker/extensions/transform_extensions.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/text_label.h"

using namespace platform;

namespace {

// A power of two, so that whole numbers of frames land on exact times.
constexpr float kDt = 1.f / 64.f;

// An empty component whose only task is to run the routines and report how many are still active.
struct Owner : Component {};

// The world is declared first because the initialisers below it create their objects in it. The
// owner and the mover are separate objects, so one can be destroyed while the other keeps running
// the routine.
struct Tweens : ::testing::Test {
    World w;
    Owner* owner = w.CreateObject("owner")->AddComponent<Owner>();
    Transform* mover = w.CreateObject("mover")->transform();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.Step(kDt);
    }
};

}  // namespace

TEST_F(Tweens, SmoothMovementEasesWithSmoothstepAndLandsOnTheTarget) {
    mover->SetPosition({0, 0, 0});
    owner->StartRoutine(TransformExtensions::SmoothMovement(mover, {8, 0, -4}, 1.f));
    EXPECT_EQ(mover->position(), Vec3(0, 0, 0)) << "the first pass leaves the start value";
    Frames(16);  // 0.25 s: smoothstep(0.25) = 0.15625
    EXPECT_NEAR(mover->position().x, 8.f * 0.15625f, 1e-4f);
    EXPECT_NEAR(mover->position().z, -4.f * 0.15625f, 1e-4f);
    Frames(16);  // 0.5 s: exactly half way
    EXPECT_NEAR(mover->position().x, 4.f, 1e-4f);
    // Brings the total to 72 frames, 1.125 s, which is past the duration; the target must then be
    // met exactly and the routine be finished.
    Frames(40);
    EXPECT_EQ(mover->position(), Vec3(8, 0, -4));
    EXPECT_EQ(owner->RunningRoutineCount(), 0);
}

TEST_F(Tweens, ZeroOrNegativeDurationSetsTheTargetAtOnce) {
    for (float duration : {0.f, -1.f}) {
        // Resets the scale for each duration, so the second case cannot pass on the result of the
        // first.
        mover->SetLocalScale({1, 1, 1});
        owner->StartRoutine(TransformExtensions::SmoothLocalScale(mover, {2, 3, 4}, duration));
        EXPECT_EQ(mover->localScale(), Vec3(2, 3, 4)) << duration;
        EXPECT_EQ(owner->RunningRoutineCount(), 0) << duration;
    }
}

TEST_F(Tweens, SmoothRotationTurnsPartWayThenExactlyOntoTheTarget) {
    const Quat target = math::Euler(0, 90, 0);
    owner->StartRoutine(TransformExtensions::SmoothRotation(mover, target, 0.5f));
    // 16 frames are 0.25 s of 0.5 s. The easing is symmetrical, so half of the time gives half of
    // the 90 degrees.
    Frames(16);  // half of the time: half of the turn
    EXPECT_NEAR(math::Angle(mover->forward(), Vec3(0, 0, 1)), 45.f, 0.5f);
    Frames(20);
    // A quaternion and its negative describe the same rotation, hence the absolute value of the
    // dot product.
    EXPECT_NEAR(std::abs(glm::dot(mover->rotation(), target)), 1.f, 1e-6f);
}

TEST_F(Tweens, ATweenWhoseTransformIsDestroyedEndsQuietly) {
    owner->StartRoutine(TransformExtensions::SmoothMovement(mover, {5, 0, 0}, 1.f));
    Frames(2);
    // Only the target goes away; the routine still lives on the owner and has to notice the loss
    // and end by itself.
    w.Destroy(mover->gameObject());
    Frames(2);
    EXPECT_EQ(owner->RunningRoutineCount(), 0);
}

TEST_F(Tweens, CountingLabelRoundsHalvesToEvenAndEndsOnTheNewValue) {
    struct Case {
        int from, to;
        float duration;
        int framesToCheck;
        std::string shownThen;
    };
    // Counting follows time evenly: from 10 to 0, a quarter of the way gives 7.5, shown as 8. From
    // -4 to 4 it gives -2, where an eased curve would show -3.
    const std::vector<Case> cases = {
        {0, 5, 1.f, 32, "2"},    // 2.5 goes to the even neighbour
        {0, 7, 1.f, 32, "4"},    // 3.5 goes to the even neighbour
        {10, 0, 1.f, 16, "8"},   // counts downwards: 7.5 → 8
        {3, 9, 0.f, 0, "9"},     // no duration: the new value at once
        {-4, 4, 1.f, 16, "-2"},  // negative values
    };
    for (const Case& c : cases) {
        auto* label = w.CreateObject("label")->AddComponent<TextLabel>();
        // A text that is not a number shows whether the routine has written to the label, above
        // all in the case that runs no frame.
        label->SetText("untouched");
        owner->StartRoutine(TextLabelExtensions::AnimateValueChange(label, c.from, c.to, c.duration));
        Frames(c.framesToCheck);
        EXPECT_EQ(label->text, c.shownThen) << c.from << " to " << c.to;
        Frames(80);
        EXPECT_EQ(label->text, std::to_string(c.to));
    }
    EXPECT_EQ(owner->RunningRoutineCount(), 0);
}

// Reads the label before each step, including before the first. The routine must therefore write
// its starting number at once, since std::stoi throws on text without one. The 40 frames outlast
// the 32 that the count takes.
TEST_F(Tweens, CountingDownNeverGoesBackUp) {
    auto* label = w.CreateObject("label")->AddComponent<TextLabel>();
    owner->StartRoutine(TextLabelExtensions::AnimateValueChange(label, 10, 0, 0.5f));
    int last = 10;
    for (int i = 0; i < 40; ++i) {
        EXPECT_LE(std::stoi(label->text), last);
        last = std::stoi(label->text);
        w.Step(kDt);
    }
    EXPECT_EQ(label->text, "0");
}
