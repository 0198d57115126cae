// Overlap and ray queries: shapes, rotation, layer masks, triggers, order.
#include <functional>
#include <utility>

#include "physics_fixture.h"
#include "platform/core/transform.h"

namespace physics_test {
namespace {

using QueriesTest = PhysicsTest;

/// Small static markers at given points, in creation order.
std::vector<Collider*> Markers(World& w, const std::vector<Vec3>& points) {
    std::vector<Collider*> out;
    for (const Vec3& p : points) {
        SceneObject* o = w.CreateObject("Marker");
        o->transform()->SetPosition(p);
        auto* s = o->AddComponent<SphereCollider>();
        s->radius = 0.02f;
        out.push_back(s);
    }
    return out;
}

TEST_F(QueriesTest, TurnedBoxMovesItsCornersButNotItsCentre) {
    // Half extents 1 × 1 × 1 about the origin. Turned 45° about Y, the corner
    // region (0.9, 0, 0.9) falls outside and the diagonal tip (1.35, 0, 0)
    // comes inside; the centre is inside either way.
    auto m = Markers(world, {{1.35f, 0, 0}, {0.9f, 0, 0.9f}, {0, 0, 0}});
    Collider* tip = m[0];
    Collider* corner = m[1];
    Collider* centre = m[2];
    struct Case {
        float yaw;
        std::vector<Collider*> expected;
    };
    // In the turned box's own axes the corner marker lies 0.9 · √2 ≈ 1.27 from the centre, outside
    // the half extent of 1, and the tip lies 1.35 / √2 ≈ 0.95 away, inside. Expected lists keep
    // creation order.
    for (const Case& c : {Case{0, {corner, centre}}, Case{45, {tip, centre}}}) {
        // OverlapBox takes half extents, unlike BoxCollider::size, which is the full edge length.
        auto found = Physics::OverlapBox({0, 0, 0}, {1, 1, 1}, math::Euler(0, c.yaw, 0));
        EXPECT_EQ(found, c.expected) << "yaw " << c.yaw;
    }
}

TEST_F(QueriesTest, ResultsComeInCreationOrderWhateverTheirPlace) {
    auto m = Markers(world, {{0.5f, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0}, {0, -0.5f, 0}});
    // Asked before any step has run: new colliders must be found without waiting for the
    // simulation.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.f), m);
    // Same again after the simulation has run.
    Steps(3);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.f), m);
}

// The three boxes fill the same space, so the shape test passes for each of them and the
// differences come from the filters alone.
TEST_F(QueriesTest, LayerMaskAndTriggerSwitchFilterResults) {
    SceneObject* plain = Box("Plain", {0, 0, 0}, {1, 1, 1}, 8);
    SceneObject* trigger = Box("Trigger", {0, 0, 0}, {1, 1, 1}, 8);
    trigger->GetComponent<BoxCollider>()->isTrigger = true;
    SceneObject* other = Box("OtherLayer", {0, 0, 0}, {1, 1, 1}, 3);
    Collider* p = plain->GetComponent<BoxCollider>();
    Collider* t = trigger->GetComponent<BoxCollider>();
    Collider* o = other->GetComponent<BoxCollider>();
    struct Case {
        int mask;
        bool triggers;
        std::vector<Collider*> expected;
    };
    // Masks hold one bit per layer. 1 << 8 picks the two boxes on layer 8, and switching triggers
    // off then removes t; 1 << 5 matches no box and must give an empty result.
    for (const Case& c : {Case{kAllLayers, true, {p, t, o}}, Case{1 << 8, true, {p, t}},
                          Case{1 << 8, false, {p}}, Case{1 << 3, true, {o}}, Case{1 << 5, true, {}}}) {
        EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.3f, c.mask, c.triggers), c.expected)
            << "mask " << c.mask << " triggers " << c.triggers;
        // The same table runs through the box query, so both query shapes are held to the same
        // filter rules.
        EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, Vec3(0.3f), Quat(1, 0, 0, 0), c.mask, c.triggers),
                  c.expected);
    }
}

TEST_F(QueriesTest, DisabledAndDestroyedCollidersAreNotFound) {
    auto m = Markers(world, {{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}});
    m[0]->SetEnabled(false);
    world.Destroy(m[1]->gameObject());
    // No step has run since the disable and the destroy, so both must take effect for the very
    // next query. From here on m[1] must not be dereferenced.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.f), std::vector<Collider*>{m[2]});
    Steps(1);
    m[0]->SetEnabled(true);
    // The collider comes back ahead of m[2]: its place follows from when it was created, not from
    // when it was enabled.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.f), (std::vector<Collider*>{m[0], m[2]}));
}

TEST_F(QueriesTest, QueriesSeeBodiesWhereTheyAreNowAndEachPartOfACompound) {
    SceneObject* body = world.CreateObject("Body");
    body->AddComponent<Rigidbody>()->useGravity = false;
    SceneObject* left = world.CreateObject("Left", body->transform());
    left->transform()->SetLocalPosition({-2, 0, 0});
    auto* l = left->AddComponent<SphereCollider>();
    SceneObject* right = world.CreateObject("Right", body->transform());
    right->transform()->SetLocalPosition({2, 0, 0});
    auto* r = right->AddComponent<SphereCollider>();
    body->GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
    // 10 steps · 0.02 s · speed 10 = 2.
    Steps(10);  // 2 units along +Z
    EXPECT_NEAR(body->transform()->position().z, 2.f, 1e-3f);
    // Each probe reaches one side of the compound, and the result names that child's own collider,
    // not the body as a whole.
    EXPECT_EQ(Physics::OverlapSphere({2, 0, 2}, 0.2f), std::vector<Collider*>{r});
    EXPECT_EQ(Physics::OverlapSphere({-2, 0, 2}, 0.2f), std::vector<Collider*>{l});
    // Where the right sphere used to be. It is now centred 2 units further on, beyond its radius
    // plus the probe's (0.7), so a stale position would show up here.
    EXPECT_TRUE(Physics::OverlapSphere({2, 0, 0}, 0.2f).empty());
}

TEST_F(QueriesTest, RaycastHitsTheNearestMatchingCollider) {
    SceneObject* near = Box("Near", {0, 0, 5}, {2, 2, 1}, 4);
    SceneObject* far = Box("Far", {0, 0, 10}, {2, 2, 1}, 0);
    RaycastHit hit;
    // The direction has length 2, yet the distance must come out in world units: the near face is
    // at 5 − 0.5 = 4.5, not at half that.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_LT(hit.normal.z, -0.99f);

    // The mask leaves out layer 4, so the ray passes through the near box and meets the far one at
    // 10 − 0.5 = 9.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, 1 << 0));
    EXPECT_EQ(hit.collider, far->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

    // A range of 4 ends before the near face at 4.5.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));
}

// Runs without a single step: bounds and closest points come straight from the collider's fields
// and the transform. The object sits at (1, 2, 3) with scale 2, so local sizes and offsets double
// before the position is added.
TEST(ColliderShapes, BoundsAndClosestPointsFollowTheTransform) {
    World w;
    SceneObject* o = w.CreateObject("Shapes");
    o->transform()->SetPosition({1, 2, 3});
    o->transform()->SetLocalScale({2, 2, 2});
    auto* box = o->AddComponent<BoxCollider>();
    box->size = {1, 2, 3};
    box->center = {0, 1, 0};
    const Bounds b = box->bounds();
    // The local centre (0, 1, 0) becomes (0, 2, 0) when scaled, and adding the position gives (1,
    // 4, 3).
    EXPECT_NEAR(glm::distance(b.center, Vec3(1, 4, 3)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(b.size(), Vec3(2, 4, 6)), 0.f, 1e-5f);
    // The box reaches 1 unit to each side in x, so the point at x = 10 is brought back to the face
    // at x = 2.
    EXPECT_NEAR(glm::distance(box->ClosestPoint({10, 4, 3}), Vec3(2, 4, 3)), 0.f, 1e-5f);

    auto* sphere = o->AddComponent<SphereCollider>();
    sphere->radius = 0.5f;  // 1 world unit
    EXPECT_NEAR(glm::distance(sphere->ClosestPoint({1, 2, 10}), Vec3(1, 2, 4)), 0.f, 1e-5f);
    // This point is 0.5 from the centre of a sphere of radius 1. A point inside is its own closest
    // point and must come back unchanged.
    EXPECT_EQ(sphere->ClosestPoint({1, 2.5f, 3}), Vec3(1, 2.5f, 3));

    auto* hull = o->AddComponent<MeshCollider>();
    // The eight corners of a unit cube. Scaled by 2 they span x from 0 to 2, which puts the face
    // nearest to the probe below at x = 2.
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) hull->points.push_back({x, y, z});
    EXPECT_NEAR(glm::distance(hull->ClosestPoint({5, 2, 3}), Vec3(2, 2, 3)), 0.f, 1e-3f);
    EXPECT_NEAR(glm::distance(hull->bounds().size(), Vec3(2, 2, 2)), 0.f, 1e-5f);

    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->radius = 0.25f;
    capsule->height = 2.f;  // world: radius 0.5, total height 4
    // The height includes the round caps: 2 · 2 = 4 in total, not 4 plus two radii. Centred at y =
    // 2, the capsule tops out at y = 4, where the closest point below must land.
    EXPECT_NEAR(glm::distance(capsule->bounds().size(), Vec3(1, 4, 1)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(capsule->ClosestPoint({1, 10, 3}), Vec3(1, 4, 3)), 0.f, 1e-5f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

using CachedQueryTest = PhysicsTest;

// A cached box query answers exactly as the plain query after every kind of
// change near it (a falling body, a script move in and out, a layer change,
// a destroy, a disable) and far from it.
TEST_F(CachedQueryTest, AnswersAsThePlainQueryThroughEveryChange) {
    SceneObject* floor = Box("Floor", {0, -1, 0}, {6, 0.5f, 6});
    SceneObject* mover = Box("Mover", {10, 0, 0}, {0.5f, 0.5f, 0.5f});
    SceneObject* inside = Box("Inside", {0.5f, 0.5f, 0}, {0.3f, 0.3f, 0.3f});
    // Starts above the queried region, which spans y from −1 to 2, and falls into it while the
    // steps run. The answer can therefore change with no script involved.
    Ball("Falling", {-0.5f, 3, 0});
    SceneObject* far = Box("Far", {40, 0, 40}, {1, 1, 1});
    // One cache serves the whole test. A new one for each change would hold no old answer that
    // could go stale.
    OverlapCache cache;
    const int mask = kAllLayers & ~(1 << 9);  // layer 9 is left out
    // The entries run in order on the same scene, and some undo the one before. The floor's
    // destruction comes last because nothing brings it back.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"mover in",
         [&] {
             mover->transform()->SetPosition({0, 0.5f, 0.5f});
         }},
        {"mover out",
         [&] {
             mover->transform()->SetPosition({10, 0, 0});
         }},
        {"inside to layer 9", [&] { inside->SetLayer(9); }},
        {"inside back", [&] { inside->SetLayer(0); }},
        {"far moves",
         [&] {
             far->transform()->SetPosition({40, 1, 40});
         }},
        {"inside disabled", [&] { inside->GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"inside enabled", [&] { inside->GetComponent<BoxCollider>()->SetEnabled(true); }},
        {"floor destroyed", [&] { world.Destroy(floor); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        // The first comparison comes before any step, right after the change, and the later ones
        // follow the scene as it moves.
        for (int step = 0; step < 6; ++step) {
            const auto plain = Physics::OverlapBox({0, 0.5f, 0}, {1.5f, 1.5f, 1.5f}, Quat(1, 0, 0, 0), mask);
            const auto fromCache =
                Physics::OverlapBox({0, 0.5f, 0}, {1.5f, 1.5f, 1.5f}, Quat(1, 0, 0, 0), mask, true, cache);
            // Compares whole vectors, so the order of the results must agree as well as their
            // contents. A mismatch ends the test, as later comparisons would build on it.
            ASSERT_EQ(fromCache, plain) << what << ", step " << step;
            Steps(1);
        }
    }
}

// With nothing else moving nearby, a static collider that changes layer or
// trigger flag in place still changes a cached answer at once.
TEST_F(CachedQueryTest, InPlaceLayerAndTriggerChangesReachTheCache) {
    SceneObject* inside = Box("Inside", {0.5f, 0.5f, 0}, {0.3f, 0.3f, 0.3f});
    auto* collider = inside->GetComponent<BoxCollider>();
    OverlapCache cache;
    const int mask = kAllLayers & ~(1 << 9);
    // With triggers left out of the query, the right answers run empty, found, empty, found. Each
    // change after the first reverses the previous answer, so a cache that missed one would be
    // caught.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"to layer 9", [&] { inside->SetLayer(9); }},
        {"back to layer 0", [&] { inside->SetLayer(0); }},
        // Field writes reach a resting collider through MarkDirty.
        {"made a trigger",
         [&] {
             collider->isTrigger = true;
             physics().MarkDirty(collider);
         }},
        {"solid again",
         [&] {
             collider->isTrigger = false;
             physics().MarkDirty(collider);
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        // No object here has a Rigidbody, so stepping moves nothing. The repeats check that the
        // answer also holds once the simulation has run.
        for (int step = 0; step < 3; ++step) {
            const auto plain =
                Physics::OverlapBox({0, 0.5f, 0}, {1.5f, 1.5f, 1.5f}, Quat(1, 0, 0, 0), mask, false);
            const auto fromCache =
                Physics::OverlapBox({0, 0.5f, 0}, {1.5f, 1.5f, 1.5f}, Quat(1, 0, 0, 0), mask, false, cache);
            ASSERT_EQ(fromCache, plain) << what << ", step " << step;
            Steps(1);
        }
    }
}

}  // namespace
}  // namespace physics_test
