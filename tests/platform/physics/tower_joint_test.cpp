// The tower joint and the position constraint.
#include <cmath>

#include "physics_fixture.h"
#include "platform/core/transform.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/position_constraint.h"

namespace physics_test {
namespace {

float HorizontalDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
float AngleAround(const Vec3& p, const Vec3& axis) {
    return std::atan2(p.x - axis.x, p.z - axis.z) * math::kRad2Deg;
}
float Wrap(float d) {
    d = std::fmod(d, 360.f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

class TowerJointTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        pivot = world.CreateObject("Pivot");
        pivot->transform()->SetPosition({1, 0, 2});
        ballObject = Ball("Ball", {1, 5, 6});  // radius 4 from the pivot's axis
        ball = ballObject->GetComponent<Rigidbody>();
        ball->constraints = static_cast<int>(RigidbodyConstraints::FreezeRotation);
        joint = pivot->AddComponent<ConfigurableJoint>();
        joint->connectedBody = ball;
    }
    Vec3 BallPos() const { return ballObject->transform()->position(); }
    Vec3 Axis() const { return pivot->transform()->position(); }

    SceneObject* pivot = nullptr;
    SceneObject* ballObject = nullptr;
    Rigidbody* ball = nullptr;
    ConfigurableJoint* joint = nullptr;
};

TEST_F(TowerJointTest, BallPushedAlongTheTangentStaysOnItsRadiusAndThePivotTurnsWithIt) {
    ball->useGravity = true;
    Steps(1);
    ASSERT_NEAR(joint->anchoredRadius(), 4.f, 1e-4f);
    const float startYaw = pivot->transform()->eulerAngles().y;
    const float startAngle = AngleAround(BallPos(), Axis());
    float travelled = 0;
    float previousAngle = startAngle;
    for (int i = 0; i < 250; ++i) {  // 5 s
        // A script steers along the ball's right, as the swerve does; gravity
        // pulls it down meanwhile.
        const Vec3 right = ballObject->transform()->right();
        ball->SetVelocity(right * 6.f + Vec3(0, ball->velocity().y, 0));
        Steps(1);
        ASSERT_NEAR(HorizontalDistance(BallPos(), Axis()), 4.f, 1e-3f) << "step " << i;
        const float a = AngleAround(BallPos(), Axis());
        travelled += Wrap(a - previousAngle);
        previousAngle = a;
    }
    // 6 units/s for 5 s on a radius of 4 is ~430° around the tower.
    EXPECT_GT(std::fabs(travelled), 350.f);
    // The pivot's yaw went round by as much as the ball did.
    const float yawTurned = Wrap(pivot->transform()->eulerAngles().y - startYaw);
    EXPECT_NEAR(yawTurned, Wrap(travelled), 0.5f);
    // The ball faces the axis, so its right is the tangent.
    Vec3 toAxis = Axis() - BallPos();
    toAxis.y = 0;
    EXPECT_GT(glm::dot(ballObject->transform()->forward(), glm::normalize(toAxis)), 0.999f);
    // Gravity still acted on it.
    EXPECT_LT(BallPos().y, 5.f - 10.f);
}

TEST_F(TowerJointTest, WithGravityOffTheJointLeavesTheBallWhereAScriptPutsIt) {
    ball->useGravity = false;
    Steps(2);
    ballObject->transform()->SetPosition({1, 5, 9});  // radius 7
    const Quat turn = math::Euler(0, 30, 0);
    ballObject->transform()->SetRotation(turn);
    const Quat pivotRotation = pivot->transform()->rotation();
    Steps(20);
    EXPECT_NEAR(glm::distance(BallPos(), Vec3(1, 5, 9)), 0.f, 1e-5f);
    EXPECT_GT(std::fabs(glm::dot(ballObject->transform()->rotation(), turn)), 0.9999f);
    EXPECT_GT(std::fabs(glm::dot(pivot->transform()->rotation(), pivotRotation)), 0.9999f);
    EXPECT_FALSE(joint->engaged());
}

TEST_F(TowerJointTest, ReEngagingRecapturesTheRadiusOnlyWithAutomaticAnchor) {
    struct Case {
        bool autoAnchor;
        float expectedRadius;
    };
    for (Case c : {Case{true, 7.f}, Case{false, 4.f}}) {
        // Start engaged on radius 4 (a re-engage with the automatic anchor).
        joint->autoConfigureConnectedAnchor = true;
        ball->SetKinematic(true);
        Steps(1);
        ballObject->transform()->SetPosition({1, 5, 6});
        ball->SetKinematic(false);
        Steps(2);
        ASSERT_TRUE(joint->engaged());
        ASSERT_NEAR(joint->anchoredRadius(), 4.f, 1e-3f);
        joint->autoConfigureConnectedAnchor = c.autoAnchor;

        // A scripted passage: kinematic, carried to radius 7, let go.
        ball->SetKinematic(true);
        Steps(1);
        ballObject->transform()->SetPosition({8, 5, 2});
        Steps(3);
        EXPECT_NEAR(HorizontalDistance(BallPos(), Axis()), 7.f, 1e-4f);
        ball->SetKinematic(false);
        Steps(10);
        EXPECT_NEAR(joint->anchoredRadius(), c.expectedRadius, 1e-3f) << "auto " << c.autoAnchor;
        EXPECT_NEAR(HorizontalDistance(BallPos(), Axis()), c.expectedRadius, 1e-3f)
            << "auto " << c.autoAnchor;
    }
}

/// Moves a transform in LateUpdate, to show the constraint runs after it.
class LateMover : public Component {
  public:
    Transform* target = nullptr;
    Vec3 to{0};
    void LateUpdate() override {
        if (target) target->SetPosition(to);
        target = nullptr;
    }
};

TEST_F(PhysicsTest, PositionConstraintFollowsWeightedSourcesOnChosenAxesAfterLateUpdate) {
    SceneObject* a = world.CreateObject("A");
    SceneObject* b = world.CreateObject("B");
    a->transform()->SetPosition({0, 0, 0});
    b->transform()->SetPosition({100, 100, 100});
    auto* mover = world.CreateObject("Mover")->AddComponent<LateMover>();
    mover->target = b->transform();
    mover->to = {4, 8, 12};
    SceneObject* follower = world.CreateObject("Follower");
    follower->transform()->SetPosition({-1, -1, -1});
    auto* pc = follower->AddComponent<PositionConstraint>();
    pc->AddSource({a->transform(), 1.f});
    pc->AddSource({b->transform(), 3.f});
    pc->translationOffset = {0, 1, 0};
    pc->affectX = false;

    Steps(1);
    // (0·1 + 4·3) / 4 = 3 on x (not affected), 6 + 1 on y, 9 on z.
    EXPECT_NEAR(glm::distance(follower->transform()->position(), Vec3(-1, 7, 9)), 0.f, 1e-5f);

    pc->constraintActive = false;
    b->transform()->SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_NEAR(glm::distance(follower->transform()->position(), Vec3(-1, 7, 9)), 0.f, 1e-5f);

    // A destroyed source drops out; the rest still count.
    pc->constraintActive = true;
    a->transform()->SetPosition({0, 2, 0});
    world.Destroy(b);
    Steps(2);
    EXPECT_NEAR(glm::distance(follower->transform()->position(), Vec3(-1, 3, 0)), 0.f, 1e-5f);
}

}  // namespace
}  // namespace physics_test
