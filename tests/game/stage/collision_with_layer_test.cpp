// The layer collision probe: presence reports, one-shot probes, exits only
// once the volume is empty of every mask collider, tag filter, turning.
#include "game/stage/collision_with_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/gfx/renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace platform;
using Wobbla::CollisionWithLayer;

constexpr int kMaskLayer = 8;

class ProbeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneObject* o = world.CreateObject("Probe");
        probe = o->AddComponent<CollisionWithLayer>();
        probe->boxSize = {2, 2, 2};
        probe->onLayerCollision.Add(this, [this](Collider* c) { log.push_back(c->name()); });
        probe->onExit.Add(this, [this] { log.push_back("exit"); });
    }

    /// A kinematic ball the test moves by hand.
    SceneObject* Thing(const std::string& name, const Vec3& pos, int layer = kMaskLayer,
                       const std::string& tag = "Untagged") {
        SceneObject* o = world.CreateObject(name);
        o->SetLayer(layer);
        o->SetTag(tag);
        o->transform()->SetPosition(pos);
        o->AddComponent<SphereCollider>()->radius = 0.25f;
        o->AddComponent<Rigidbody>()->isKinematic = true;
        return o;
    }
    /// Runs `n` physics steps and returns what was reported meanwhile.
    std::vector<std::string> Steps(int n) {
        log.clear();
        for (int i = 0; i < n; ++i) world.Step(0.02f);
        return log;
    }

    World world;
    CollisionWithLayer* probe = nullptr;
    std::vector<std::string> log;
    const Vec3 outside{10, 0, 0};
};

using Log = std::vector<std::string>;

TEST_F(ProbeTest, WithoutTriggerOnceReportsEveryMatchEveryStepThenOneExit) {
    probe->triggerOnce = false;
    SceneObject* a = Thing("A", {0.5f, 0, 0});
    SceneObject* b = Thing("B", {-0.5f, 0, 0});
    // Both, in query (creation) order, in each step.
    EXPECT_EQ(Steps(2), (Log{"A", "B", "A", "B"}));
    EXPECT_TRUE(probe->collided);
    EXPECT_EQ(probe->HitColliders().size(), 2u);

    a->transform()->SetPosition(outside);
    EXPECT_EQ(Steps(1), (Log{"B"}));
    b->transform()->SetPosition(outside);
    EXPECT_EQ(Steps(3), (Log{"exit"}));
    EXPECT_FALSE(probe->collided);
    EXPECT_TRUE(probe->HitColliders().empty());

    // Coming back is reported again.
    a->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(Steps(1), (Log{"A"}));
}

TEST_F(ProbeTest, OneShotProbeReportsOnlyTheFirstMatchEver) {
    ASSERT_TRUE(probe->triggerOnce);
    SceneObject* a = Thing("A", {0.5f, 0, 0});
    Thing("B", {-0.5f, 0, 0});
    EXPECT_EQ(Steps(3), (Log{"A"}));
    // Leaving and coming back: no exit, no second report, no more queries.
    a->transform()->SetPosition(outside);
    world.Destroy(world.Find("B"));
    EXPECT_EQ(Steps(3), Log{});
    a->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(Steps(3), Log{});
    EXPECT_TRUE(probe->collided);
}

TEST_F(ProbeTest, TagFilterReportsOnlyTaggedButAnyMaskColliderHoldsOffTheExit) {
    probe->triggerOnce = false;
    probe->collideAgainstTag = "Player";
    SceneObject* ball = Thing("Ball", {0, 0, 0}, kMaskLayer, "Player");
    SceneObject* crate = Thing("Crate", {0.5f, 0, 0}, kMaskLayer, "Debris");
    // Right tag, wrong layer: never found at all.
    Thing("Stranger", {0, 0.5f, 0}, 3, "Player");
    EXPECT_EQ(Steps(1), (Log{"Ball"}));
    EXPECT_EQ(probe->HitColliders().size(), 2u);  // ball and crate: the mask, tag or not

    ball->transform()->SetPosition(outside);
    EXPECT_EQ(Steps(3), Log{});  // the crate keeps the volume occupied
    EXPECT_TRUE(probe->collided);
    crate->transform()->SetPosition(outside);
    EXPECT_EQ(Steps(2), (Log{"exit"}));
}

TEST_F(ProbeTest, BlankTagAcceptsAnyTagAndTriggersCount) {
    probe->triggerOnce = false;
    for (std::string tag : {"", "   ", "\t"}) {
        probe->collideAgainstTag = tag;
        SceneObject* t = Thing("Gate", {0, 0, 0}, kMaskLayer, "Whatever");
        t->GetComponent<SphereCollider>()->isTrigger = true;
        EXPECT_EQ(Steps(1), (Log{"Gate"})) << "tag '" << tag << "'";
        world.Destroy(t);
        EXPECT_EQ(Steps(2), (Log{"exit"})) << "tag '" << tag << "'";
    }
}

TEST_F(ProbeTest, TurningTheObjectMovesTheBoxCornersButNotItsOffsetCentre) {
    probe->triggerOnce = false;
    // A sideways offset: were it turned with the object, the 45° box below
    // would swing away from both things.
    probe->offsetCollision = {3, 5, 0};
    // Half extents 1: (3.9, 5, 0.9) is in the corner, (4.35, 5, 0) only in the
    // box turned by 45°.
    Thing("Corner", {3.9f, 5, 0.9f});
    Thing("Tip", {4.35f, 5, 0});
    EXPECT_EQ(Steps(1), (Log{"Corner"}));
    probe->transform()->SetEulerAngles({0, 45, 0});
    EXPECT_EQ(Steps(1), (Log{"Tip"}));
    // The offset stays in world axes.
    EXPECT_NEAR(glm::distance(probe->collisionPoint, Vec3(3, 5, 0)), 0.f, 1e-5f);

    probe->colliderType = CollisionWithLayer::ColliderType::Sphere;
    probe->sphereRadius = 1.05f;
    // The corner's centre is 1.27 away, the tip's 1.35; their radius is 0.25.
    EXPECT_EQ(Steps(1), (Log{"Corner"}));
}

TEST_F(ProbeTest, DisabledProbeQueriesNothingAndKeepsItsState) {
    probe->triggerOnce = false;
    SceneObject* a = Thing("A", {0, 0, 0});
    EXPECT_EQ(Steps(1), (Log{"A"}));
    probe->SetEnabled(false);
    a->transform()->SetPosition(outside);
    EXPECT_EQ(Steps(3), Log{});
    EXPECT_TRUE(probe->collided);
    EXPECT_EQ(probe->HitColliders().size(), 1u);
    probe->SetEnabled(true);
    EXPECT_EQ(Steps(1), (Log{"exit"}));
}

TEST_F(ProbeTest, AutosizeFitsTheActiveMeshRenderersAndIgnoresTheRest) {
    Transform* root = probe->transform();
    root->SetPosition({1, 2, 3});
    SceneObject* left = world.CreateObject("Left", root);
    left->transform()->SetLocalPosition({-2, 0, 0});
    left->AddComponent<MeshRenderer>();
    SceneObject* right = world.CreateObject("Right", root);
    right->transform()->SetLocalPosition({3, 1, 0});
    right->transform()->SetLocalScale({2, 2, 2});
    right->AddComponent<MeshRenderer>();
    SceneObject* hidden = world.CreateObject("Hidden", root);
    hidden->transform()->SetLocalPosition({50, 0, 0});
    hidden->AddComponent<MeshRenderer>();
    hidden->SetActive(false);

    Vec3 lmin, lmax, rmin, rmax;
    left->GetComponent<MeshRenderer>()->GetWorldBounds(lmin, lmax);
    right->GetComponent<MeshRenderer>()->GetWorldBounds(rmin, rmax);
    const Vec3 mn = glm::min(lmin, rmin), mx = glm::max(lmax, rmax);
    ASSERT_GT(mx.x - mn.x, 0.f);

    probe->AutosizeCollider();
    EXPECT_NEAR(glm::distance(probe->boxSize, mx - mn), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(probe->offsetCollision, (mn + mx) * 0.5f - Vec3(1, 2, 3)), 0.f, 1e-5f);
    EXPECT_NEAR(probe->sphereRadius, glm::length((mx - mn) * 0.5f), 1e-5f);

    // Without renderers nothing changes.
    World other;
    auto* bare = other.CreateObject("Bare")->AddComponent<CollisionWithLayer>();
    bare->AutosizeCollider();
    EXPECT_EQ(bare->boxSize, Vec3(1));
    EXPECT_EQ(bare->offsetCollision, Vec3(0));
    EXPECT_EQ(bare->sphereRadius, 1.f);
}

}  // namespace
