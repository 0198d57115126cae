// Contact events: enter/exit pairs, normals, kinematic and trigger rules, the
// layer matrix, and exits when a touching collider goes away.
#include "physics_fixture.h"
#include "platform/core/transform.h"

namespace physics_test {
namespace {

using ContactsTest = PhysicsTest;

TEST_F(ContactsTest, SphereLandingOnBoxEntersOnceOnEachSideWithUpwardNormal) {
    SceneObject* floor = Box("Floor", {0, 0, 0}, {10, 1, 10});
    SceneObject* ball = Ball("Ball", {0, 3, 0});
    auto* ballRec = Record(ball);
    auto* floorRec = Record(floor);
    // Long enough to land and then rest: a resting contact must not flicker.
    Seconds(3);

    // ASSERT rather than EXPECT, because First returns null when nothing was recorded and its
    // result is dereferenced below.
    ASSERT_EQ(ballRec->Count("CollisionEnter"), 1);
    EXPECT_EQ(floorRec->Count("CollisionEnter"), 1);
    EXPECT_EQ(ballRec->Count("CollisionExit"), 0);
    EXPECT_EQ(floorRec->Count("CollisionExit"), 0);

    const auto* onBall = ballRec->First("CollisionEnter");
    EXPECT_EQ(onBall->other, floor->GetComponent<BoxCollider>());
    ASSERT_FALSE(onBall->contacts.empty());
    for (const ContactPoint& cp : onBall->contacts) {
        // Normals point towards the object that receives the event: up for the ball here, down for
        // the floor further below.
        EXPECT_GT(glm::dot(cp.normal, Vec3(0, 1, 0)), 0.9f);
        EXPECT_LE(cp.separation, 1e-4f);
        // The contact lies on the floor's top face, half of its height of 1 above the origin.
        EXPECT_NEAR(cp.point.y, 0.5f, 0.1f);
    }
    const auto* onFloor = floorRec->First("CollisionEnter");
    EXPECT_EQ(onFloor->other, ball->GetComponent<SphereCollider>());
    ASSERT_FALSE(onFloor->contacts.empty());
    EXPECT_LT(glm::dot(onFloor->contacts[0].normal, Vec3(0, 1, 0)), -0.9f);
    // The floor held the ball: it rests on the top face.
    EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.02f);
}

TEST_F(ContactsTest, SphereHittingAWallSideGetsAHorizontalNormal) {
    Box("Wall", {3, 0, 0}, {1, 10, 10});
    SceneObject* ball = Ball("Ball", {0, 0, 0});
    ball->GetComponent<Rigidbody>()->useGravity = false;
    ball->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    auto* rec = Record(ball);
    // The ball has 2 units to go before it touches (2.5 less its radius of 0.5), which takes 0.4 s
    // at speed 5, so one second is enough.
    Seconds(1);

    const auto* hit = rec->First("CollisionEnter");
    ASSERT_NE(hit, nullptr);
    ASSERT_FALSE(hit->contacts.empty());
    // The wall's face at x = 2.5 pushes back along −X.
    EXPECT_LT(hit->contacts[0].normal.x, -0.9f);
    EXPECT_NEAR(hit->contacts[0].normal.y, 0.f, 0.1f);
    EXPECT_LE(ball->transform()->position().x, 2.0f + 0.02f);
}

TEST_F(ContactsTest, KinematicBodyAgainstStaticColliderRaisesNoCollision) {
    SceneObject* floor = Box("Floor", {0, 0, 0}, {10, 1, 10});
    SceneObject* ball = Ball("Ball", {0, 3, 0});
    auto* body = ball->GetComponent<Rigidbody>();
    body->isKinematic = true;
    auto* ballRec = Record(ball);
    auto* floorRec = Record(floor);
    // Driven straight through the floor.
    for (int i = 0; i < 60; ++i) {
        // Each target is built from the position reached so far, so the step after it is needed
        // for the next call to advance. Sixty moves of 0.1 take the ball from y = 3 to about −3,
        // right through the floor.
        body->MovePosition(ball->transform()->position() - Vec3(0, 0.1f, 0));
        Steps(1);
    }
    EXPECT_LT(ball->transform()->position().y, -2.f);
    // Checks the whole list and not just collision counts, so a trigger event would fail the test
    // too.
    EXPECT_TRUE(ballRec->entries.empty());
    EXPECT_TRUE(floorRec->entries.empty());
}

TEST_F(ContactsTest, TriggerReportsOneEnterAndOneExitPerPassage) {
    SceneObject* gate = Box("Gate", {0, 0, 0}, {4, 1, 4});
    gate->GetComponent<BoxCollider>()->isTrigger = true;
    SceneObject* ball = Ball("Ball", {0, 3, 0});
    auto* gateRec = Record(gate);
    auto* ballRec = Record(ball);
    Seconds(2);

    // It fell straight through: a trigger does not push.
    EXPECT_LT(ball->transform()->position().y, -3.f);
    EXPECT_TRUE(gateRec->Count("CollisionEnter") == 0 && ballRec->Count("CollisionEnter") == 0);
    EXPECT_EQ(gateRec->Count("TriggerEnter"), 1);
    EXPECT_EQ(gateRec->Count("TriggerExit"), 1);
    EXPECT_EQ(ballRec->Count("TriggerEnter"), 1);
    EXPECT_EQ(ballRec->Count("TriggerExit"), 1);
    EXPECT_EQ(gateRec->First("TriggerEnter")->other, ball->GetComponent<SphereCollider>());
    // Entries carry the physics step they were heard in, so this also rules out an enter and an
    // exit reported in the same step.
    EXPECT_LT(gateRec->First("TriggerEnter")->step, gateRec->First("TriggerExit")->step);

    // A second passage is a second pair of events.
    ball->transform()->SetPosition({0, 3, 0});
    // Without this the ball would keep the speed of its first fall; now the second fall starts
    // from rest like the first.
    ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    Seconds(2);
    EXPECT_EQ(gateRec->Count("TriggerEnter"), 2);
    EXPECT_EQ(gateRec->Count("TriggerExit"), 2);
}

TEST_F(ContactsTest, StaticTriggerAndStaticColliderWithoutBodiesNeverPair) {
    SceneObject* gate = Box("Gate", {0, 0, 0}, {4, 1, 4});
    gate->GetComponent<BoxCollider>()->isTrigger = true;
    SceneObject* block = Box("Block", {0, 0, 0}, {1, 1, 1});
    auto* rec = Record(gate);
    Record(block);
    Steps(5);
    EXPECT_TRUE(rec->entries.empty());
    // Empty recorders alone could mean that a pair exists but stays silent; a count of zero shows
    // that none is kept.
    EXPECT_EQ(physics().touchingPairCount(), 0);
}

TEST_F(ContactsTest, LayerMatrixDecidesWhetherABodyLandsOrFallsThrough) {
    struct Case {
        bool ignore;
        bool lands;
    };
    for (Case c : {Case{false, true}, Case{true, false}}) {
        // The fixture's own world is alive at the same time, so objects here are made and stepped
        // through w and not through the fixture's helpers.
        World w;  // a new world starts with every layer pair colliding
        Physics::IgnoreLayerCollision(9, 0, c.ignore);
        SceneObject* floor = w.CreateObject("Floor");
        floor->AddComponent<BoxCollider>()->size = {10, 1, 10};
        SceneObject* ball = w.CreateObject("Ball");
        ball->SetLayer(9);
        ball->transform()->SetPosition({0, 3, 0});
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<Rigidbody>();
        auto* rec = ball->AddComponent<ContactRecorder>();
        for (int i = 0; i < 100; ++i) w.Step(0.02f);
        // After 2 s a ball that landed rests at y = 1 and one that fell through is far below the
        // floor, so 0.5 separates the two cases.
        EXPECT_EQ(ball->transform()->position().y > 0.5f, c.lands) << "ignore=" << c.ignore;
        EXPECT_EQ(rec->Count("CollisionEnter"), c.lands ? 1 : 0) << "ignore=" << c.ignore;
        // Asked with the layers swapped compared to the call that set it: the matrix is symmetric.
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(0, 9), c.ignore);
    }
}

TEST_F(ContactsTest, MovingBallToAnIgnoredLayerAtRunTimeDropsItThroughAndEndsTheContact) {
    Box("Floor", {0, 0, 0}, {10, 1, 10});
    SceneObject* ball = Ball("Ball", {0, 1.5f, 0});
    auto* rec = Record(ball);
    Seconds(1);
    ASSERT_EQ(rec->Count("CollisionEnter"), 1);
    // This leaves the resting ball alone, as it is still on layer 0. The layer change on the next
    // line is what ends the contact, so it has to reach a pair that is already touching.
    Physics::IgnoreLayerCollision(0, 12);
    ball->SetLayer(12);
    Seconds(1);
    EXPECT_EQ(rec->Count("CollisionExit"), 1);
    EXPECT_LT(ball->transform()->position().y, 0.f);
}

// Each way of removing the ball gets a fresh world in which the ball sits at the centre of a
// trigger box. Without gravity it stays there, so an exit can come from the removal alone.
TEST_F(ContactsTest, DisablingOrDestroyingATouchingColliderSendsTheExit) {
    enum class How { DisableCollider, DeactivateObject, Destroy };
    for (How how : {How::DisableCollider, How::DeactivateObject, How::Destroy}) {
        World w;
        SceneObject* gate = w.CreateObject("Gate");
        auto* box = gate->AddComponent<BoxCollider>();
        box->size = {4, 4, 4};
        box->isTrigger = true;
        auto* gateRec = gate->AddComponent<ContactRecorder>();
        SceneObject* ball = w.CreateObject("Ball");
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<Rigidbody>()->useGravity = false;
        auto* ballRec = ball->AddComponent<ContactRecorder>();
        for (int i = 0; i < 3; ++i) w.Step(0.02f);
        ASSERT_EQ(gateRec->Count("TriggerEnter"), 1);

        if (how == How::DisableCollider) ball->GetComponent<SphereCollider>()->SetEnabled(false);
        if (how == How::DeactivateObject) ball->SetActive(false);
        if (how == How::Destroy) w.Destroy(ball);
        // The exit is looked for after further steps, not straight after the change.
        for (int i = 0; i < 3; ++i) w.Step(0.02f);

        // A scoped enum does not print to a stream, so the failure messages use its number.
        const int h = static_cast<int>(how);
        EXPECT_EQ(gateRec->Count("TriggerExit"), 1) << h;
        // The exit names the collider while it still exists.
        const auto* exit = gateRec->First("TriggerExit");
        ASSERT_NE(exit, nullptr) << h;
        // After Destroy the ball pointer must not be used any more. The condition keeps
        // GetComponent from being called on it, and the guard further down skips the recorder that
        // went with it.
        Component* expectedOther = how == How::Destroy ? nullptr : ball->GetComponent<SphereCollider>();
        EXPECT_EQ(exit->other, expectedOther) << h;
        // Only an object that is still active hears its own side of the exit.
        if (how != How::Destroy) {
            // A disabled collider leaves its object active, so the ball's recorder hears one exit.
            // A deactivated object hears none.
            EXPECT_EQ(ballRec->Count("TriggerExit"), how == How::DisableCollider ? 1 : 0) << h;
        }
        EXPECT_EQ(gateRec->Count("TriggerEnter"), 1) << h;
    }
}

TEST_F(ContactsTest, ColliderDisabledAndEnabledWithinAFrameKeepsItsPair) {
    SceneObject* gate = Box("Gate", {0, 0, 0}, {4, 4, 4});
    gate->GetComponent<BoxCollider>()->isTrigger = true;
    auto* rec = Record(gate);
    SceneObject* ball = Ball("Ball", {0, 0, 0});
    ball->GetComponent<Rigidbody>()->useGravity = false;
    Steps(2);
    auto* sphere = ball->GetComponent<SphereCollider>();
    // No step runs between the two calls, so the simulation should see no change: neither an exit
    // nor a second enter.
    sphere->SetEnabled(false);
    sphere->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(rec->Count("TriggerEnter"), 1);
    EXPECT_EQ(rec->Count("TriggerExit"), 0);
}

TEST_F(ContactsTest, FastBallDoesNotTunnelThroughAThinFloor) {
    Box("Floor", {0, 0, 0}, {10, 0.1f, 10});
    SceneObject* ball = Ball("Ball", {0, 5, 0}, 0.25f);
    auto* body = ball->GetComponent<Rigidbody>();
    // A step covers 0.8, while ball and floor overlap along just 0.6 of the path (diameter 0.5
    // plus thickness 0.1). Checking for overlap at the end of each step can therefore not be
    // relied on to find the floor.
    body->continuousDetection = true;
    body->useGravity = false;
    body->SetVelocity({0, -40, 0});  // 0.8 per step, past the floor in one
    auto* rec = Record(ball);
    Seconds(1);
    EXPECT_EQ(rec->Count("CollisionEnter"), 1);
    EXPECT_GT(ball->transform()->position().y, 0.f);
}

TEST_F(ContactsTest, ScriptMovedStaticColliderAndBodyTeleport) {
    SceneObject* floor = Box("Floor", {20, 0, 0}, {4, 1, 4});
    SceneObject* ball = Ball("Ball", {0, 3, 0});
    // Lets both objects enter the simulation first, so the move below changes an existing static
    // collider instead of setting where it is created.
    Steps(1);
    // Move the platform under the ball; it must stop the ball there.
    floor->transform()->SetPosition({0, 0, 0});
    Seconds(2);
    EXPECT_NEAR(ball->transform()->position().y, 1.f, 0.02f);
    // Teleporting the body keeps the simulation in step with the transform.
    ball->transform()->SetPosition({0, 10, 0});
    Steps(1);
    // One step of gravity from rest costs a few millimetres. Had the simulation kept its old pose,
    // the ball would be back near y = 1.
    EXPECT_GT(ball->transform()->position().y, 9.9f);
}

TEST_F(ContactsTest, ContactsGoToTheBodysObjectWhenTheColliderIsOnAChild) {
    SceneObject* floor = Box("Floor", {0, 0, 0}, {10, 1, 10});
    SceneObject* root = world.CreateObject("Root");
    root->transform()->SetPosition({0, 3, 0});
    // The body sits on the root and the sphere on the child, so each event has two objects to
    // reach, and both recorders must hear it once.
    root->AddComponent<Rigidbody>();
    SceneObject* child = world.CreateObject("Shape", root->transform());
    child->AddComponent<SphereCollider>();
    auto* rootRec = Record(root);
    auto* childRec = Record(child);
    Record(floor);
    Seconds(2);
    EXPECT_EQ(rootRec->Count("CollisionEnter"), 1);
    EXPECT_EQ(childRec->Count("CollisionEnter"), 1);
    EXPECT_NEAR(root->transform()->position().y, 1.f, 0.05f);
}

TEST_F(ContactsTest, DeliveryOrderFollowsColliderCreationOrder) {
    // Three balls land in the same step; the floor hears them in creation order.
    SceneObject* floor = Box("Floor", {0, 0, 0}, {20, 1, 20});
    auto* rec = Record(floor);
    std::vector<Component*> order;
    // The x values are deliberately unsorted, so an order taken from position would not match. At
    // 4 units apart the balls do not touch each other.
    for (float x : {4.f, -4.f, 0.f}) order.push_back(Ball("B", {x, 3, 0})->GetComponent<SphereCollider>());
    Seconds(2);
    ASSERT_EQ(rec->Count("CollisionEnter"), 3);
    // Indexes the entries directly, which works because the three enters are the first things the
    // floor hears.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(rec->entries[i].other, order[i]);
}

}  // namespace
}  // namespace physics_test
