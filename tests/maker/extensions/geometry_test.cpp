/*
 * Tests small helpers around scene objects, layer masks, strings, vectors, colliders and position
 * constraints. Most checks compare a direct call with values worked out by hand, often from a
 * table of cases. The collider tests build little scenes of box meshes and colliders, fit a
 * collider to them and read its shape back. Random draws are repeatable because the world's
 * generator is seeded first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "maker/extensions/collider_extensions.h"
#include "maker/extensions/layer_mask_extensions.h"
#include "maker/extensions/position_constraint_extensions.h"
#include "maker/extensions/scene_object_extensions.h"
#include "maker/extensions/string_extensions.h"
#include "maker/extensions/vec2_extensions.h"
#include "maker/extensions/vec2_int_extensions.h"
#include "maker/extensions/vec3_extensions.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/gfx/renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/position_constraint.h"

using namespace platform;

namespace {

// Compares per component with a tolerance of 1e-4, for results that went through transforms and
// may carry rounding. The text in what tells failing calls apart.
void ExpectVec(const Vec3& a, const Vec3& b, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

/// A box mesh of the given world size centred at `at`.
SceneObject* MeshBox(World& w, const std::string& name, Vec3 at, Vec3 size, Transform* parent = nullptr) {
    SceneObject* o = w.CreateObject(name, parent);
    // Sets the world position even when a parent is given, so callers can state where the box is
    // without subtracting the parent's position. The scale equals the world size only as long as
    // the ancestors are unscaled, as they are in these tests.
    o->transform()->SetPosition(at);
    o->transform()->SetLocalScale(size);
    o->AddComponent<MeshRenderer>()->mesh = MeshKind::Box;
    return o;
}

}  // namespace

TEST(SceneObjectExtensions, PathRunsFromTheRootDownToTheObject) {
    World w;
    SceneObject* root = w.CreateObject("Tower");
    SceneObject* mid = w.CreateObject("Stage 2", root->transform());
    SceneObject* leaf = w.CreateObject("Tile", mid->transform());
    EXPECT_EQ(SceneObjectExtensions::GetPath(root), "Tower");
    EXPECT_EQ(SceneObjectExtensions::GetPath(leaf), "Tower/Stage 2/Tile");
    // A null object yields an empty path instead of a crash.
    EXPECT_EQ(SceneObjectExtensions::GetPath(nullptr), "");
}

TEST(LayerMaskExtensions, ContainsTestsTheLayerBitModulo32) {
    struct Case {
        int mask, layer;
        bool expected;
    };
    // Layers wrap around at 32: 33 tests bit 1, 32 tests bit 0 and -1 tests bit 31. The top bit is
    // built from an unsigned 1 and then cast, because it does not fit a positive int.
    const std::vector<Case> cases = {
        {0b10, 1, true},
        {0b10, 0, false},
        {0b10, 33, true},
        {0b01, 32, true},
        {static_cast<int>(1u << 31), 31, true},
        {static_cast<int>(1u << 31), 30, false},
        {0, 5, false},
        {~0, -1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayerMaskExtensions::Contains(c.mask, c.layer), c.expected) << c.mask << " / " << c.layer;
}

// The second string is contained when each of its characters occurs somewhere in the first. "aaa"
// is found in "abc" since one a serves all three, and "ba b" is not found in "ab" because of the
// space. An empty second string is contained even in an empty first.
TEST(StringExtensions, ContainsExtIgnoresOrderAndRepetition) {
    struct Case {
        const char *a, *b;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"abc", "cab", true},  {"abc", "", true},     {"abc", "abd", false},
        {"abc", "aaa", true},  {"", "a", false},      {"", "", true},
        {"héllo", "lé", true}, {"hello", "é", false}, {"ab", "ba b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringExtensions::ContainsExt(c.a, c.b), c.expected) << "'" << c.a << "' / '" << c.b << "'";
}

TEST(StringExtensions, HasCharacterLooksForAnythingButSpaces) {
    struct Case {
        const char* text;
        bool expected;
    };
    // Only the space counts as blank here; a tab or a newline is enough to return true.
    const std::vector<Case> cases = {{"", false}, {"   ", false}, {"\t", true}, {"  x ", true}, {"\n", true}};
    for (const Case& c : cases)
        EXPECT_EQ(StringExtensions::HasCharacter(c.text), c.expected) << "'" << c.text << "'";
}

// The argument holds a, b and c of ax² + bx + c. For (1, -3, 2) the discriminant is 1, so the
// roots are (3 + 1) / 2 = 2 and (3 - 1) / 2 = 1, in that order. For (1, 0, 1) it is -4 and its
// square root makes both results not-a-number, so callers must test for that.
TEST(VectorExtensions, QuadraticFormulaGivesThePlusRootFirst) {
    EXPECT_EQ(Vec2Extensions::QuadraticFormula({1, -3, 2}), Vec2(2, 1));
    EXPECT_EQ(Vec2Extensions::QuadraticFormula({2, 0, -8}), Vec2(2, -2));
    const Vec2 none = Vec2Extensions::QuadraticFormula({1, 0, 1});
    EXPECT_TRUE(std::isnan(none.x) && std::isnan(none.y)) << "no real root: not-a-number, unchecked";
}

// The plane is XZ: the y of a Vec2 becomes z and back again, and the height is set to 0 or
// dropped. Clamp works on each component with its own limits.
TEST(VectorExtensions, PlaneConversionsAndClamp) {
    EXPECT_EQ(Vec2Extensions::FromPlaneToVec3({3, -2}), Vec3(3, 0, -2));
    EXPECT_EQ(Vec3Extensions::ToVec2XZ({3, 9, -2}), Vec2(3, -2));
    EXPECT_EQ(Vec3Extensions::Clamp({-5, 0.5f, 9}, {0, 0, 0}, {1, 1, 2}), Vec3(0, 0.5f, 2));
}

// Draws whole numbers from 1 to 3 with the flag off and on. Only the inclusive form may return 3.
// Three hundred draws make missing a value practically impossible, and the fixed seed gives the
// same sequence on each run.
TEST(VectorExtensions, IntegerDrawsReachTheMaximumOnlyWhenInclusive) {
    World w;
    w.random().Seed(7);
    bool sawMaxExclusive = false, sawMaxInclusive = false, outOfRange = false;
    for (int i = 0; i < 300; ++i) {
        const int a = Vec2IntExtensions::RandomFloatMinMax({1, 3}, false);
        const int b = Vec2IntExtensions::RandomFloatMinMax({1, 3}, true);
        sawMaxExclusive |= a == 3;
        sawMaxInclusive |= b == 3;
        outOfRange |= a < 1 || a > 3 || b < 1 || b > 3;
    }
    EXPECT_FALSE(sawMaxExclusive);
    EXPECT_TRUE(sawMaxInclusive);
    EXPECT_FALSE(outOfRange);
}

TEST(VectorExtensions, RandomDrawsStayInRangeAndComeInXYZOrder) {
    World w;
    w.random().Seed(11);
    const Vec3 v = Vec3Extensions::RandomVec3({0, 10, -5}, {1, 20, -4});
    // Seeding again with the same number replays the sequence, so the three single draws below
    // must equal the components drawn by the helper.
    w.random().Seed(11);
    // Separate declarators are evaluated from left to right. Drawing inside the Vec3 constructor
    // call would leave the order of the draws unspecified.
    const float x = Random::RangeFloat(0, 1), y = Random::RangeFloat(10, 20), z = Random::RangeFloat(-5, -4);
    EXPECT_EQ(v, Vec3(x, y, z));
    for (int i = 0; i < 100; ++i) {
        const float f = Vec2Extensions::RandomFloatMinMax({2, 2.5f});
        EXPECT_GE(f, 2.f);
        EXPECT_LE(f, 2.5f);
    }
}

// Half of (2, 4, 6) is (1, 2, 3), and the largest of these becomes the radius. The centre is
// relative to the object, so it is zero although the crate stands at (1, 2, 3).
TEST(ColliderExtensions, SphereFittedToOneRendererTakesTheLargestHalfExtent) {
    World w;
    SceneObject* o = MeshBox(w, "Crate", {1, 2, 3}, {2, 4, 6});
    auto* sphere = o->AddComponent<SphereCollider>();
    ColliderExtensions::AutosizeColliderOnlyMeshes(sphere);
    EXPECT_FLOAT_EQ(sphere->radius, 3.f);
    ExpectVec(sphere->center, {0, 0, 0});
}

// Fits several collider kinds to the same pair of boxes. Together they span x 9..15, y 0..3 and z
// -1..1, so the size is (6, 3, 2) and the centre (12, 1.5, 0), which becomes (2, 1.5, 0) relative
// to the root at x = 10.
TEST(ColliderExtensions, FitsEveryKindToTheTotalBoxOfWhatIsBeneath) {
    // Root at (10, 0, 0) with two mesh children: one spanning x 9..11, y 0..2,
    // z -1..1 and one spanning x 11..15, y 1..3, z -1..1; an inactive child far
    // away must not count.
    World w;
    SceneObject* root = w.CreateObject("Root");
    root->transform()->SetPosition({10, 0, 0});
    MeshBox(w, "A", {10, 1, 0}, {2, 2, 2}, root->transform());
    MeshBox(w, "B", {13, 2, 0}, {4, 2, 2}, root->transform());
    MeshBox(w, "Off", {100, 100, 100}, {1, 1, 1}, root->transform())->SetActive(false);

    auto* box = root->AddComponent<BoxCollider>();
    ColliderExtensions::AutosizeColliderOnlyMeshes(box);
    ExpectVec(box->size, {6, 3, 2}, "box size");
    ExpectVec(box->center, {2, 1.5f, 0}, "box centre: total centre minus the transform's position");

    auto* capsule = root->AddComponent<CapsuleCollider>();
    ColliderExtensions::AutosizeColliderOnlyMeshes(capsule);
    EXPECT_FLOAT_EQ(capsule->height, 3.f);
    // Half of x is 3 and half of z is 1, so the radius is 3.
    EXPECT_FLOAT_EQ(capsule->radius, 3.f) << "the larger of the x and z half-extents";
    ExpectVec(capsule->center, {2, 1.5f, 0});

    auto* mesh = root->AddComponent<MeshCollider>();
    // An unusual centre makes an unwanted change visible; the default could hide one.
    mesh->center = {7, 7, 7};
    ColliderExtensions::AutosizeCollider(mesh);
    ExpectVec(mesh->center, {7, 7, 7}, "other kinds are left alone");
}

// Shows the difference between leaving the fitted collider out and counting it. Left out, the box
// shrinks to the child sphere's bounds, 2 on each side around y = 4.
TEST(ColliderExtensions, CollidersOnlyLeavesTheColliderItselfOut) {
    World w;
    SceneObject* root = w.CreateObject("Root");
    SceneObject* child = w.CreateObject("Child", root->transform());
    child->transform()->SetPosition({0, 4, 0});
    child->AddComponent<SphereCollider>()->radius = 1.f;  // box y 3..5
    auto* own = root->AddComponent<BoxCollider>();
    own->size = {10, 10, 10};

    ColliderExtensions::AutosizeColliderOnlyColliders(own);
    ExpectVec(own->size, {2, 2, 2});
    ExpectVec(own->center, {0, 4, 0});

    // With itself included the box can only keep growing from its own shape.
    own->size = {10, 10, 10};
    // Undoes the previous fit. The box again spans -5..5 on each axis and already encloses the
    // sphere at y 3..5, so the union keeps the size of 10.
    own->center = {0, 0, 0};
    ColliderExtensions::AutosizeCollider(own);
    ExpectVec(own->size, {10, 10, 10});
}

// The object has no mesh, and its only collider is the one being fitted, which is left out. With
// nothing to enclose, the radius must stay at 0.7 rather than collapse to zero.
TEST(ColliderExtensions, NothingGatheredLeavesTheColliderUnchanged) {
    World w;
    auto* sphere = w.CreateObject("Lonely")->AddComponent<SphereCollider>();
    sphere->radius = 0.7f;
    ColliderExtensions::AutosizeColliderOnlyMeshes(sphere);
    ColliderExtensions::AutosizeColliderOnlyColliders(sphere);
    EXPECT_FLOAT_EQ(sphere->radius, 0.7f);
}

TEST(PositionConstraintExtensions, SetPointsSourceZeroAndClearEmptiesTheList) {
    World w;
    auto* pc = w.CreateObject("Follower")->AddComponent<PositionConstraint>();
    // Switched off first, so the later check proves that SetConstraint turns it on.
    pc->constraintActive = false;
    Transform* a = w.CreateObject("A")->transform();
    Transform* b = w.CreateObject("B")->transform();

    PositionConstraintExtensions::SetConstraint(pc, a, {0, 2, 0});
    ASSERT_EQ(pc->sourceCount(), 1) << "a source is added when there is none";
    EXPECT_EQ(pc->GetSource(0).sourceTransform.Get(), a);
    EXPECT_EQ(pc->GetSource(0).weight, 1.f);
    EXPECT_EQ(pc->translationOffset, Vec3(0, 2, 0));
    EXPECT_TRUE(pc->constraintActive);

    // Adds a second source with a weight other than 1, so the next call would be caught if it
    // rewrote or removed more than source zero.
    pc->AddSource({a, 0.3f});
    PositionConstraintExtensions::SetConstraint(pc, b, {1, 0, 0});
    ASSERT_EQ(pc->sourceCount(), 2);
    EXPECT_EQ(pc->GetSource(0).sourceTransform.Get(), b);
    EXPECT_EQ(pc->GetSource(1).weight, 0.3f) << "other sources are left as they are";

    PositionConstraintExtensions::ClearConstraint(pc);
    EXPECT_EQ(pc->sourceCount(), 0);
}
