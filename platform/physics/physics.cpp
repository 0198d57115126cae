#include "platform/physics/physics.h"

#include <array>
#include <cstdint>

#include "platform/core/services.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"

namespace platform {

namespace {

struct LayerMatrix {
    std::array<uint32_t, 32> ignored{};  // bit b of row a: layers a and b do not meet
};

// The matrix belongs to the world (settings fill it at start-up), so a test's
// changes go with its world.
LayerMatrix& Matrix() { return ServiceOrDefault<LayerMatrix>(); }

// Counts the changes of every world's matrix: the physics system compares it
// before each turn and step, so it is read without a service lookup. A change
// in another world costs this one a needless full sync, nothing more.
unsigned g_matrixChanges = 1;

bool ValidLayer(int l) { return l >= 0 && l < 32; }

// Queries do not create a system: with none there is no collider to find, and
// creating one while the world walks its systems would disturb that walk.
PhysicsSystem* Current() {
    World* w = World::Current();
    return w ? w->GetSystem<PhysicsSystem>() : nullptr;
}

}  // namespace

Vec3 Physics::gravity() {
    PhysicsSystem* s = Current();
    return s ? s->gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& g) {
    if (World* w = World::Current()) w->System<PhysicsSystem>().SetGravity(g);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                              bool hitTriggers) {
    PhysicsSystem* s = Current();
    return s ? s->OverlapSphere(center, radius, layerMask, hitTriggers) : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                           int layerMask, bool hitTriggers) {
    PhysicsSystem* s = Current();
    return s ? s->OverlapBox(center, halfExtents, rotation, layerMask, hitTriggers)
             : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                              bool hitTriggers, OverlapCache& cache) {
    PhysicsSystem* s = Current();
    return s ? s->OverlapSphere(center, radius, layerMask, hitTriggers, &cache) : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                           int layerMask, bool hitTriggers, OverlapCache& cache) {
    PhysicsSystem* s = Current();
    return s ? s->OverlapBox(center, halfExtents, rotation, layerMask, hitTriggers, &cache)
             : std::vector<Collider*>{};
}

bool Physics::SleepUntilChanged(OverlapCache& cache, Component* owner) {
    PhysicsSystem* s = Current();
    return s && s->SleepUntilChanged(cache, owner);
}

OverlapCache::~OverlapCache() {
    if (sleepSystem_) sleepSystem_->ForgetSleeper(*this);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, bool hitTriggers) {
    PhysicsSystem* s = Current();
    return s && s->Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (Matrix().ignored[static_cast<size_t>(a)] >> b) & 1u;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    LayerMatrix& m = Matrix();
    auto set = [&](int row, int col) {
        uint32_t& r = m.ignored[static_cast<size_t>(row)];
        const uint32_t bit = 1u << col;
        r = ignore ? (r | bit) : (r & ~bit);
    };
    set(a, b);
    set(b, a);
    ++g_matrixChanges;
}

void Physics::ResetLayerCollisionMatrix() {
    Matrix().ignored.fill(0);
    ++g_matrixChanges;
}

unsigned Physics::LayerMatrixVersion() { return g_matrixChanges; }

}  // namespace platform
