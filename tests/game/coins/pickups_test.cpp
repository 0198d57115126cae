/*
 * Checks coins, hazards and level effects one at a time, in small scenes built by the tests. The
 * trigger methods are called and the events raised directly, so no collision has to be simulated;
 * the frames in between let animators, timers and object removal take their course. Objects are
 * set up inside a build, which puts their references in place before the components wake. What
 * counts as a touch depends on the tag of the transform passed in, so the fixture offers one
 * object tagged as the player and one that is not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ball/ball_movement.h"
#include "game/coin_ui/deprecated/collectable.h"
#include "game/game_fixture.h"
#include "game/stage/collectable.h"
#include "game/stage/gameplay_manager.h"
#include "game/stage/hazards/cushion_trigger.h"
#include "game/stage/hazards/fire_pipe.h"
#include "game/stage/hazards/level_vfx.h"
#include "game/stage/hazards/win_visual.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/particle_system.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"

using namespace platform;
using namespace Gloopa;

namespace {

struct PickupWorld : game_testing::GameFixture {
    SceneObject* player = nullptr;
    SceneObject* other = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        player = world->CreateObject("Ball");
        player->SetTag("Player");
        other = world->CreateObject("Debris");
        other->SetTag("Debris");
        // Two classes are called Collectable. Their events are recorded under different names, the
        // older one with its full namespace, so a count cannot mix them up.
        Record(Collectable::OnCollectableCollected);
        Record(CoinUI::Deprecated::Collectable::OnCollectableCollected);
    }
};

}  // namespace

TEST_F(PickupWorld, CoinIsTakenByThePlayerOnlyAndLeavesItsEffectBehind) {
    struct Case {
        int value;
        bool withFX;
    };
    for (Case c : {Case{1, true}, Case{5, false}}) {
        // Without this the second coin would be checked against the first coin's event.
        raised.clear();
        world->BeginBuild();
        SceneObject* coinObj = world->CreateObject("Coin");
        coinObj->transform()->SetPosition({2, 3, -4});
        auto* coin = coinObj->AddComponent<Collectable>();
        coin->value = c.value;
        SceneObject* fx = nullptr;
        if (c.withFX) {
            fx = world->CreateObject("Sparkle", coinObj->transform());
            fx->transform()->SetLocalPosition({0, 0.5f, 0});
            // The effect starts switched off below the coin, so the coin has to turn it on and
            // also detach it; otherwise it would go when the coin is destroyed.
            fx->SetActive(false);
            coin->collectFX.Reset(fx);
        }
        world->EndBuild();
        Frames(1);
        // The reference turns false once the object is destroyed, so the test can ask about the
        // coin without using a dangling pointer.
        Ref<SceneObject> alive(coinObj);

        coin->OnTriggerEnter(other->transform());
        Frames(1);
        EXPECT_TRUE(alive) << "a collider not tagged Player leaves the coin";
        EXPECT_EQ(Count("Collectable.OnCollectableCollected"), 0);

        coin->OnTriggerEnter(player->transform());
        coin->OnTriggerEnter(player->transform());  // same step: already taken
        Frames(1);
        EXPECT_FALSE(alive);
        ASSERT_EQ(Count("Collectable.OnCollectableCollected"), 1);
        EXPECT_EQ(Of("Collectable.OnCollectableCollected")[0].args[0], std::to_string(c.value));
        if (fx) {
            EXPECT_TRUE(Alive(fx)) << "the effect outlives the coin";
            EXPECT_TRUE(fx->activeSelf());
            EXPECT_EQ(fx->transform()->parent(), nullptr);
            // The effect keeps its world position when detached: the coin at (2, 3, -4) plus the
            // local offset of 0.5 upwards gives (2, 3.5, -4).
            EXPECT_LT(glm::length(fx->transform()->position() - Vec3(2, 3.5f, -4)), 1e-4f);
        }
    }
}

TEST_F(PickupWorld, OlderCoinCountsOnceAndGoesAfterItsDelay) {
    world->BeginBuild();
    SceneObject* coinObj = world->CreateObject("OldCoin");
    coinObj->transform()->SetPosition({1, 2, 3});
    // The spin moves the visual, not the object that carries the trigger.
    auto* anim = world->CreateObject("Visual", coinObj->transform())->AddComponent<Animator>();
    anim->controller = "coin";
    auto* coin = coinObj->AddComponent<CoinUI::Deprecated::Collectable>();
    coin->anim.Reset(anim);
    SceneObject* fx = world->CreateObject("Sparkle", coinObj->transform());
    fx->SetActive(false);
    coin->collectFX.Reset(fx);
    world->EndBuild();
    Frames(1);
    Ref<SceneObject> alive(coinObj), fxAlive(fx);

    coin->OnTriggerEnter(other->transform());
    EXPECT_EQ(raised.size(), 0u);
    coin->OnTriggerEnter(player->transform());
    Frames(3);
    // The coin is still there during its delay and can be touched again, but it must not count
    // twice.
    coin->OnTriggerEnter(player->transform());
    ASSERT_EQ(Count("CoinUI.Deprecated.Collectable.OnCollectableCollected"), 1);
    // The event carries the worth, 1 by default as the test sets none, and the position of the
    // coin object itself.
    EXPECT_EQ(raised[0].args, (std::vector<std::string>{"1", "[1.0,2.0,3.0]"}));
    EXPECT_EQ(anim->CurrentStateName(0), "Collect");
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_EQ(fx->transform()->parent(), nullptr);

    // With the three frames above, about 0.45 s have passed since the pickup at the first check
    // and 0.6 s at the second, so the delay has to end between the two.
    Seconds(0.4f);
    EXPECT_TRUE(alive) << "it stays for its delay";
    Seconds(0.15f);
    EXPECT_FALSE(alive);
    EXPECT_FALSE(fxAlive) << "its effect goes with it";
}

TEST_F(PickupWorld, FirePipeFlipsItsFlameEveryPeriod) {
    struct Case {
        float period;
        int minFrames, maxFrames;  // frames between two flips
    };
    // A period of zero or less flips the flame in every frame. Half a second is 30 frames at 60 a
    // second, or 31 when the summed frame times fall just short of it.
    for (Case c : {Case{0.f, 1, 1}, Case{-2.f, 1, 1}, Case{0.5f, 30, 31}}) {
        world->BeginBuild();
        auto* pipe = world->CreateObject("FirePipe")->AddComponent<FirePipe>();
        SceneObject* flame = world->CreateObject("Fire", pipe->transform());
        pipe->fire.Reset(flame);
        pipe->timeToActivate = c.period;
        world->EndBuild();
        std::vector<long long> flips;
        bool lit = flame->activeSelf();
        // 130 frames are enough for four flips at the longest period, even with 31 frames between
        // them; the check below needs three, which gives two gaps to measure.
        for (int i = 0; i < 130; ++i) {
            Frames(1);
            // The comma puts both actions under the if: the frame of the flip is noted and the new
            // state becomes the one to compare with. The flame may therefore start on or off.
            if (flame->activeSelf() != lit) flips.push_back(Time::frameCount()), lit = flame->activeSelf();
        }
        ASSERT_GE(flips.size(), 3u) << c.period;
        for (size_t i = 1; i < flips.size(); ++i) {
            EXPECT_GE(flips[i] - flips[i - 1], c.minFrames) << c.period;
            EXPECT_LE(flips[i] - flips[i - 1], c.maxFrames) << c.period;
        }
        // Removes this pipe before the next pass builds its own.
        world->Destroy(pipe->gameObject());
        Frames(1);
    }
}

TEST_F(PickupWorld, CushionSquashesOnEnterAndSpringsBackOnExit) {
    world->BeginBuild();
    SceneObject* cushion = world->CreateObject("Cushion");
    auto* cushionTrigger = cushion->AddComponent<CushionTrigger>();
    auto* anim = world->CreateObject("Pad", cushion->transform())->AddComponent<Animator>();
    anim->controller = "cushion";
    world->EndBuild();
    Frames(1);
    // The trigger sits on the parent and the animator on the child, so the squash scales the pad
    // and leaves the trigger's own object as it is.
    ASSERT_EQ(cushionTrigger->anim.Get(), anim) << "found on the first child that has one";

    cushionTrigger->OnTriggerEnter(other->transform());
    Frames(2);
    EXPECT_EQ(anim->CurrentStateName(0), "Idle");
    cushionTrigger->OnTriggerEnter(player->transform());
    Frames(10);
    EXPECT_EQ(anim->CurrentStateName(0), "Pressed");
    EXPECT_LT(anim->transform()->localScale().y, 0.8f);
    // An object other than the player leaving must not release a cushion that the player still
    // presses.
    cushionTrigger->OnTriggerExit(other->transform());
    Frames(2);
    EXPECT_EQ(anim->CurrentStateName(0), "Pressed");
    cushionTrigger->OnTriggerExit(player->transform());
    Frames(2);
    EXPECT_EQ(anim->CurrentStateName(0), "Release");
    // No further trigger is sent: the release plays out and returns to Idle by itself.
    Seconds(0.6f);
    EXPECT_EQ(anim->CurrentStateName(0), "Idle");
}

TEST_F(PickupWorld, WinVisualShowsAtTheFirstLevelEndOnly) {
    world->BeginBuild();
    auto* win = world->CreateObject("WinVisual")->AddComponent<WinVisual>();
    SceneObject* confetti = world->CreateObject("Confetti", win->transform());
    win->visual.Reset(confetti);
    world->EndBuild();
    Frames(1);
    EXPECT_FALSE(confetti->activeSelf());
    GameplayManager::OnLevelEnded.Raise();
    EXPECT_TRUE(confetti->activeSelf());
    // Hides the confetti by hand, so that a second showing at the next level end would be noticed.
    win->Hide();
    GameplayManager::OnLevelEnded.Raise();
    EXPECT_FALSE(confetti->activeSelf()) << "later level ends change nothing";
}

TEST_F(PickupWorld, BounceEffectPlaysWhereTheBallIsNow) {
    world->BeginBuild();
    // Without gravity the ball stays where the test puts it while frames run.
    player->AddComponent<Rigidbody>()->useGravity = false;
    player->AddComponent<BallMovement>();
    auto* vfx = world->CreateObject("LevelVFX")->AddComponent<LevelVFX>();
    auto* puff = world->CreateObject("BounceFX")->AddComponent<ParticleSystem>();
    auto* fanfare = world->CreateObject("Fanfare")->AddComponent<ParticleSystem>();
    vfx->ballBounceFX.Reset(puff);
    vfx->endStageFanfare.Reset(fanfare);
    world->EndBuild();
    player->transform()->SetPosition({0, 7, -4});
    Frames(1);

    // The event's point is far from the ball, so an effect placed there instead of at the ball
    // would fail the distance check.
    BallMovement::OnBallBounce.Raise(Vec3(9, 9, 9));
    EXPECT_TRUE(puff->isPlaying());
    EXPECT_LT(glm::length(puff->transform()->position() - player->transform()->position()), 1e-4f);
    // A second bounce of the same landing (a tile seam) plays no second puff.
    const Vec3 first = puff->transform()->position();
    player->transform()->SetPosition({0, 7, 4});
    // No time has passed since the first bounce, so the puff has to stay at the old place although
    // the ball has moved.
    BallMovement::OnBallBounce.Raise(Vec3(9, 9, 9));
    EXPECT_LT(glm::length(puff->transform()->position() - first), 1e-4f);
    Seconds(0.5f);  // the next landing
    BallMovement::OnBallBounce.Raise(Vec3(9, 9, 9));
    EXPECT_LT(glm::length(puff->transform()->position() - player->transform()->position()), 1e-4f);
    // Bounces leave the fanfare alone; it plays on its own call and is also moved to the ball.
    EXPECT_FALSE(fanfare->isPlaying());
    vfx->PlayEndgameFanfare();
    EXPECT_TRUE(fanfare->isPlaying());
    EXPECT_LT(glm::length(fanfare->transform()->position() - player->transform()->position()), 1e-4f);
}
