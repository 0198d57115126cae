// Contact events: which collider pairs touch after a step, and the enter/exit
// hooks derived from the pairs of two consecutive steps.
#include <algorithm>

#include "platform/core/world.h"
#include "platform/physics/physics_internal.h"

namespace platform {

namespace {

// A pair touches while one of its points is at most this far apart. Bullet
// keeps manifold points until they are ~0.02 apart, so "in the manifold" is
// not "touching". Resting points measured here sit between -1e-6 and +1e-16
// (the split-impulse solver parks bodies right on the surface); a tenth of a
// millimetre keeps rounding noise on a resting contact from reading as an exit
// and a new enter, while a body leaving a surface at any noticeable speed is
// past it within one step.
constexpr float kTouchSlop = 1e-4f;

/// Objects that hear about a collider's contacts: its own, and its body's when
/// the body sits on another object.
std::vector<SceneObject*> Receivers(Collider* c) {
    std::vector<SceneObject*> out;
    SceneObject* o = c->gameObject();
    if (o->activeInHierarchy()) out.push_back(o);
    if (Rigidbody* b = c->attachedRigidbody();
        b && b->gameObject() != o && b->gameObject()->activeInHierarchy())
        out.push_back(b->gameObject());
    return out;
}

template <class Fn>
void ForEachListener(Collider* receiver, Fn&& fn) {
    if (!receiver || !receiver->IsAlive()) return;
    for (SceneObject* o : Receivers(receiver)) {
        // Hooks may add or remove components: walk a copy, test each again.
        std::vector<Ref<Component>> list;
        for (auto& c : o->components()) list.emplace_back(c.get());
        for (auto& ref : list) {
            Component* c = ref.Get();
            if (c && c->enabled() && o->IsAlive() && o->activeInHierarchy()) fn(c);
        }
    }
}

void Notify(const PairState& p, bool enter, bool lowSide) {
    Collider* self = (lowSide ? p.low : p.high).Get();
    // The other side may be gone (destroyed while touching): the hook still
    // runs, naming nobody.
    Collider* other = (lowSide ? p.high : p.low).Get();
    if (!self) return;
    if (p.trigger) {
        ForEachListener(self, [&](Component* c) {
            if (enter)
                c->OnTriggerEnter(other);
            else
                c->OnTriggerExit(other);
        });
        return;
    }
    Collision col;
    col.collider = Ref<Component>(other);
    col.gameObject = Ref<SceneObject>(other ? other->gameObject() : nullptr);
    if (enter) {
        col.contacts = p.contacts;
        if (!lowSide)
            for (ContactPoint& cp : col.contacts) cp.normal = -cp.normal;
    }
    col.relativeVelocity = lowSide ? p.highVelocity - p.lowVelocity : p.lowVelocity - p.highVelocity;
    ForEachListener(self, [&](Component* c) {
        if (enter)
            c->OnCollisionEnter(col);
        else
            c->OnCollisionExit(col);
    });
}

}  // namespace

void PhysicsSystem::DeliverContacts() {
    Impl& I = *impl_;
    std::map<PairKey, PairState> now;
    const int n = I.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = I.dispatcher.getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > kTouchSlop) continue;
            ColliderHandle* a = ResolveHandle(m->getBody0(), pt.m_index0);
            ColliderHandle* b = ResolveHandle(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            const bool trigger = a->trigger || b->trigger;
            // Bullet's normal points from body 1 towards body 0: towards `a`.
            Vec3 normal = FromBt(pt.m_normalWorldOnB);
            if (a->id > b->id) {
                std::swap(a, b);
                normal = -normal;
            }
            PairState& s = now[PairKey{a->id, b->id, trigger}];
            if (!s.low.WasSet()) {
                s.low.Reset(a->collider);
                s.high.Reset(b->collider);
                s.trigger = trigger;
                s.lowVelocity = a->owner ? a->owner->preStepVelocity : Vec3(0);
                s.highVelocity = b->owner ? b->owner->preStepVelocity : Vec3(0);
            }
            ContactPoint cp;
            cp.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            cp.normal = normal;
            cp.separation = pt.getDistance();
            s.contacts.push_back(cp);
        }
    }

    // Hooks may change the scene (even re-enter physics through queries):
    // deliver from copies.
    std::vector<PairState> exits, enters;
    for (auto& [key, s] : I.touching)
        if (!now.count(key)) exits.push_back(s);
    for (auto& [key, s] : now)
        if (!I.touching.count(key)) enters.push_back(s);
    I.touching = std::move(now);
    for (const PairState& s : exits) {
        Notify(s, false, true);
        Notify(s, false, false);
    }
    for (const PairState& s : enters) {
        Notify(s, true, true);
        Notify(s, true, false);
    }
}

}  // namespace platform
