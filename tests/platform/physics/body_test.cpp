// Per-body settings: gravity (world and per body), kinematic, locks, drag,
// forces, and a body without colliders.
#include <cmath>

#include "physics_fixture.h"
#include "platform/core/transform.h"

namespace physics_test {
namespace {

using BodyTest = PhysicsTest;

// Semi-implicit steps update the speed first, so after n steps the drop is g·dt²·n(n+1)/2. Here
// that is 5 · 0.0004 · 1275 = 2.55, which is why the check on z allows 0.06 around −2.5. The speed
// has no such error: 50 · 0.02 · 5 = 5.
TEST_F(BodyTest, WorldGravityAppliesToBodiesThatUseIt) {
    Physics::SetGravity({0, 0, -5});
    EXPECT_EQ(Physics::gravity(), Vec3(0, 0, -5));
    SceneObject* falling = Ball("Falling", {0, 0, 0});
    SceneObject* floating = Ball("Floating", {5, 0, 0});
    floating->GetComponent<Rigidbody>()->useGravity = false;
    SceneObject* kinematic = Ball("Kinematic", {10, 0, 0});
    kinematic->GetComponent<Rigidbody>()->isKinematic = true;
    Seconds(1);
    // z = -g t² / 2 with one semi-implicit step per 0.02 s: within a step's worth.
    EXPECT_NEAR(falling->transform()->position().z, -2.5f, 0.06f);
    EXPECT_NEAR(falling->GetComponent<Rigidbody>()->velocity().z, -5.f, 1e-3f);
    EXPECT_EQ(floating->transform()->position(), Vec3(5, 0, 0));
    EXPECT_EQ(kinematic->transform()->position(), Vec3(10, 0, 0));

    // Switching gravity on at run time.
    floating->GetComponent<Rigidbody>()->SetUseGravity(true);
    // Started from rest, the body drops about 2.55 in this second, so the −2 bound leaves room.
    Seconds(1);
    EXPECT_LT(floating->transform()->position().z, -2.f);
}

TEST_F(BodyTest, LocksKeepFrozenAxesWhateverTheScriptAsks) {
    SceneObject* o = Ball("Locked", {0, 0, 0});
    auto* body = o->GetComponent<Rigidbody>();
    body->useGravity = false;
    body->constraints =
        static_cast<int>(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    // One step first, so the velocities below are set on a body that is already in the simulation.
    Steps(1);
    // The request mixes a locked axis (x) with a free one (z): 3 must be dropped, while 2 for one
    // second still moves the ball to z = 2.
    body->SetVelocity({3, 0, 2});
    body->SetAngularVelocity({1, 2, 3});
    Seconds(1);
    EXPECT_NEAR(o->transform()->position().x, 0.f, 1e-6f);
    EXPECT_NEAR(o->transform()->position().z, 2.f, 1e-3f);
    // The dot product of two unit quaternions is the cosine of half the angle between them. The
    // absolute value is needed because q and −q are the same rotation; 0.99999 allows about half a
    // degree.
    EXPECT_GT(std::fabs(glm::dot(o->transform()->rotation(), Quat(1, 0, 0, 0))), 0.99999f);
}

TEST_F(BodyTest, DragForcesAndImpulses) {
    SceneObject* dragged = Ball("Dragged", {0, 0, 0});
    auto* d = dragged->GetComponent<Rigidbody>();
    d->useGravity = false;
    d->drag = 1.f;
    d->SetVelocity({10, 0, 0});  // before the body is in the simulation
    SceneObject* pushed = Ball("Pushed", {0, 5, 0});
    auto* p = pushed->GetComponent<Rigidbody>();
    p->useGravity = false;
    p->mass = 2.f;
    // 4 / mass 2 = 2. The impulse is given before the first step and must count from that step on:
    // acting one step late would leave the ball at z = 1.96, outside the tolerance below.
    p->AddForce({0, 0, 4}, true);  // impulse: Δv = 2
    Seconds(1);
    // 50 steps of v /= 1 + drag·dt.
    EXPECT_NEAR(d->velocity().x, 10.f * std::pow(1.02f, -50.f), 0.01f);
    EXPECT_NEAR(p->velocity().z, 2.f, 1e-4f);
    EXPECT_NEAR(pushed->transform()->position().z, 2.f, 1e-3f);
}

TEST_F(BodyTest, BodyLetGoFromKinematicStartsFromRestOrFromTheVelocityGivenWithIt) {
    for (bool giveVelocity : {false, true}) {
        // The first ball is still in the world on the second pass, so the second one starts 10
        // units away from it.
        SceneObject* o = Ball("Carried", {giveVelocity ? 10.f : 0.f, 0, 0});
        auto* body = o->GetComponent<Rigidbody>();
        body->useGravity = false;
        body->SetVelocity({0, 0, 5});
        Steps(2);
        body->SetKinematic(true);
        Steps(2);
        // Taken after the kinematic steps, so that the distance measured below belongs to the
        // released body alone.
        const Vec3 at = o->transform()->position();
        body->SetKinematic(false);
        // Given after the release but before the next step, so this velocity has to win over the
        // reset to rest.
        if (giveVelocity) body->SetVelocity({3, 0, 0});
        Steps(10);
        // 3 · 10 steps · 0.02 s = 0.6. If the earlier velocity of 5 along z came back instead, the
        // body would be 1.0 away.
        const Vec3 expected = at + (giveVelocity ? Vec3(0.6f, 0, 0) : Vec3(0));
        EXPECT_NEAR(glm::distance(o->transform()->position(), expected), 0.f, 1e-4f) << giveVelocity;
    }
}

TEST_F(BodyTest, BodyWithoutCollidersFallsAndTouchesNothing) {
    Box("Floor", {0, 0, 0}, {10, 1, 10});
    SceneObject* ghost = world.CreateObject("Ghost");
    ghost->transform()->SetPosition({0, 2, 0});
    ghost->AddComponent<Rigidbody>();
    auto* rec = Record(ghost);
    Seconds(1.5f);
    // The floor's top face is at y = 0.5 right below the ghost, so a height under −5 means it went
    // through.
    EXPECT_LT(ghost->transform()->position().y, -5.f);
    EXPECT_TRUE(rec->entries.empty());
}

TEST_F(BodyTest, DisablingTheBodyMakesItsCollidersStatic) {
    Box("Floor", {0, 0, 0}, {10, 1, 10});
    SceneObject* ball = Ball("Ball", {0, 3, 0});
    Steps(5);
    const float y = ball->transform()->position().y;
    ball->GetComponent<Rigidbody>()->SetEnabled(false);
    Seconds(1);
    // Exact equality on purpose: a static collider must not drift at all, even though the ball was
    // falling when its body was disabled.
    EXPECT_EQ(ball->transform()->position().y, y);
    EXPECT_EQ(ball->GetComponent<SphereCollider>()->attachedRigidbody(), nullptr);
    // Static now: still found by queries where it stopped.
    EXPECT_EQ(Physics::OverlapSphere({0, y, 0}, 0.1f),
              std::vector<Collider*>{ball->GetComponent<SphereCollider>()});
    // And simulated again once enabled.
    ball->GetComponent<Rigidbody>()->SetEnabled(true);
    Seconds(1);
    // Resting height: 0.5 for half the floor plus 0.5 for the ball's radius.
    EXPECT_NEAR(ball->transform()->position().y, 1.f, 0.02f);
}

}  // namespace
}  // namespace physics_test
