// Cost of one physics step through our layer (sync, Bullet step, write-back,
// contact events) against raw Bullet stepping the same bodies: a tower of 300
// static tiles, one ball with continuous detection and 20 falling pieces.
// BM_PhysicsStepRatio reports ours / raw as the "ratio" counter.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace platform;

// Times the same scene simulated in two ways: OurScene builds it from World components, RawScene
// from Bullet objects. Both take their layout from these constants, TowerTiles and PiecePosition,
// so a change there reaches both. Friction, activation and collision filters are set by hand in
// RawScene and have to follow the physics layer, or the comparison loses its meaning. BM_Step
// times one scene alone, while BM_PhysicsStepRatio alternates batches of both.
constexpr int kRings = 25, kTilesPerRing = 12, kPieces = 20;
constexpr float kRadius = 4.f, kRingGap = 2.f, kDt = 0.02f;
// Bullet multiplies the frictions of two touching bodies by default, so a pair ends up with
// 0.7745967 squared, about 0.6.
constexpr float kFriction = 0.7745967f;  // as our layer sets it

struct Tile {
    Vec3 position;
    float yaw;
};
std::vector<Tile> TowerTiles() {
    std::vector<Tile> out;
    for (int r = 0; r < kRings; ++r)
        for (int i = 0; i < kTilesPerRing; ++i) {
            // Twelve tiles stand 30 degrees apart: tile 3 has yaw 90 and sits at x = 4, z = 0.
            // Ring r lies at y = -2r, so the last one is at -48.
            const float yaw = 360.f / kTilesPerRing * i;
            const float a = yaw * math::kDeg2Rad;
            out.push_back({{std::sin(a) * kRadius, -r * kRingGap, std::cos(a) * kRadius}, yaw});
        }
    return out;
}
// Pieces climb in a spiral from y = 2 to 13.4. The 0.6 rise exceeds their 0.4 height, so they
// start clear of each other.
Vec3 PiecePosition(int i) {
    const float a = i * 0.7f;
    return {std::sin(a) * kRadius, 2.f + i * 0.6f, std::cos(a) * kRadius};
}
// Straight above the tile at yaw 180 in the top ring.
const Vec3 kBallStart{0, 4, -kRadius};
const Vec3 kTileSize{2.2f, 0.5f, 1.6f};
const Vec3 kPieceSize{0.4f, 0.4f, 0.4f};

/// The scene through our layer.
struct OurScene {
    World world;
    PhysicsSystem* physics = nullptr;
    OurScene() {
        for (const Tile& t : TowerTiles()) {
            SceneObject* o = world.CreateObject("Tile");
            o->transform()->SetPositionAndRotation(t.position, math::Euler(0, t.yaw, 0));
            o->AddComponent<BoxCollider>()->size = kTileSize;
        }
        SceneObject* ball = world.CreateObject("Ball");
        ball->transform()->SetPosition(kBallStart);
        ball->AddComponent<SphereCollider>()->radius = 0.5f;
        ball->AddComponent<Rigidbody>()->continuousDetection = true;
        for (int i = 0; i < kPieces; ++i) {
            SceneObject* p = world.CreateObject("Piece");
            p->transform()->SetPosition(PiecePosition(i));
            p->AddComponent<BoxCollider>()->size = kPieceSize;
            p->AddComponent<Rigidbody>()->mass = 0.2f;
        }
        physics = &world.System<PhysicsSystem>();
    }
    // Steps the physics system alone, so the rest of a World frame stays out of the measurement.
    void Step() { physics->Step(kDt); }
};

/// The same bodies in Bullet directly, set up the way our layer sets them up.
struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Declared after the world, so shapes and objects are destroyed before it; objects go before
    // the shapes they point to.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    static btVector3 Bt(const Vec3& v) { return {v.x, v.y, v.z}; }

    // Takes ownership of the shape and returns a borrowed pointer. The body lives on the heap, so
    // the pointer stays good when the vector grows.
    btRigidBody* Body(std::unique_ptr<btCollisionShape> shape, const Vec3& at, float mass) {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(ci);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(at)));
        body->forceActivationState(DISABLE_DEACTIVATION);
        body->setFriction(kFriction);
        world.addRigidBody(body.get());
        btRigidBody* raw = body.get();
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(body));
        return raw;
    }

    RawScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bounds are then recomputed only for active objects, which spares the 300 tiles, put to
        // sleep below, on each step.
        world.setForceUpdateAllAabbs(false);
        for (const Tile& t : TowerTiles()) {
            // Bullet boxes take half extents: a tile 2.2 wide is passed as 1.1.
            auto shape = std::make_unique<btBoxShape>(Bt(kTileSize * 0.5f));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape.get());
            const Quat q = math::Euler(0, t.yaw, 0);
            o->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(t.position)));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            o->forceActivationState(ISLAND_SLEEPING);
            o->setFriction(kFriction);
            // The mask clears the static bit, so tiles never form pairs with one another.
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            shapes.push_back(std::move(shape));
            objects.push_back(std::move(o));
        }
        btRigidBody* ball = Body(std::make_unique<btSphereShape>(0.5f), kBallStart, 1.f);
        // When the ball moves more than 0.05 in a step, Bullet sweeps a 0.45 sphere, kept inside
        // the 0.5 radius, along its path. At 0.02 s per step that means above 2.5 units per
        // second.
        ball->setCcdMotionThreshold(0.05f);
        ball->setCcdSweptSphereRadius(0.45f);
        for (int i = 0; i < kPieces; ++i)
            Body(std::make_unique<btBoxShape>(Bt(kPieceSize * 0.5f)), PiecePosition(i), 0.2f);
    }
    // The world holds plain pointers to the objects, so they must leave it before the members are
    // destroyed.
    ~RawScene() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    // Zero substeps makes Bullet advance once by exactly kDt, instead of saving up time for its
    // own fixed step.
    void Step() { world.stepSimulation(kDt, 0); }
};

// Needs a Scene with a default constructor and Step(). The scene is built outside the timed loop
// and never reset, so later iterations time later moments of the fall.
template <class Scene>
void BM_Step(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.Step();
    state.counters["us_per_step"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PhysicsStepOurs(benchmark::State& state) { BM_Step<OurScene>(state); }
void BM_PhysicsStepRawBullet(benchmark::State& state) { BM_Step<RawScene>(state); }

/// Both scenes side by side, so they see the same machine state; each
/// iteration runs a batch of steps of each.
void BM_PhysicsStepRatio(benchmark::State& state) {
    OurScene ours;
    RawScene raw;
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, rawSeconds = 0;
    // Fifty steps make one simulated second and keep the cost of the clock reads small beside the
    // work.
    constexpr int kBatch = 50;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) ours.Step();
        auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) raw.Step();
        auto t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        oursSeconds += a;
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        // Only our share is reported as the iteration time; the raw share shows up in the counters
        // alone.
        state.SetIterationTime(a);
    }
    const double steps = static_cast<double>(state.iterations()) * kBatch;
    state.counters["ours_us"] = oursSeconds / steps * 1e6;
    state.counters["raw_us"] = rawSeconds / steps * 1e6;
    state.counters["ratio"] = rawSeconds > 0 ? oursSeconds / rawSeconds : 0;
}

}  // namespace

BENCHMARK(BM_PhysicsStepOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepRawBullet)->Unit(benchmark::kMicrosecond);
// UseManualTime makes the benchmark use SetIterationTime. The fixed 200 iterations give each scene
// 200 * 50 = 10000 steps, so every run covers the same stretch of simulation.
BENCHMARK(BM_PhysicsStepRatio)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
