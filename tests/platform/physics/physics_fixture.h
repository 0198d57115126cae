/*
 * Gives each test a new World that moves on only when the test steps it, and logs contact hooks so
 * they can be checked afterwards. A test builds objects, attaches recorders, then steps; hooks
 * that fire meanwhile append entries, which Count and First read back. A recorder hears nothing
 * from before it was attached. Settings written as plain fields belong before the first step. The
 * pointers handed out refer to objects in the world and must not be used once the object is
 * destroyed.
 */
#pragma once
// Shared set-up for physics tests: a world stepped one physics step per frame,
// shape builders, and a component that records the contact hooks it hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace physics_test {

using namespace platform;

/// Records every contact hook with what it was told.
class ContactRecorder : public Component {
  public:
    struct Entry {
        std::string kind;  // "CollisionEnter", "CollisionExit", "TriggerEnter", "TriggerExit"
        Component* other = nullptr;
        // Filled for CollisionEnter; the other kinds leave it empty.
        std::vector<ContactPoint> contacts;
        long long step = 0;
    };
    std::vector<Entry> entries;

    // Compares the exact text, so a misspelt kind counts as 0 instead of failing.
    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& e : entries) n += e.kind == kind;
        return n;
    }
    // Null when there is no match. The pointer goes into the vector, so a later event may
    // invalidate it: fetch it again after stepping.
    const Entry* First(const std::string& kind) const {
        for (auto& e : entries)
            if (e.kind == kind) return &e;
        return nullptr;
    }

    void OnCollisionEnter(const Collision& c) override {
        Add("CollisionEnter", c.collider.Get(), c.contacts);
    }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c.collider.Get(), {}); }
    void OnTriggerEnter(Component* other) override { Add("TriggerEnter", other, {}); }
    void OnTriggerExit(Component* other) override { Add("TriggerExit", other, {}); }

  private:
    void Add(const char* kind, Component* other, std::vector<ContactPoint> contacts) {
        auto* s = world()->GetSystem<PhysicsSystem>();
        // The step is −1 in a world without a physics system.
        entries.push_back({kind, other, std::move(contacts), s ? s->stepCount() : -1});
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    /// Frames of one physics step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }
    // Adding a half rounds to the nearest step, so a quotient just under a whole number does not
    // lose one: 1 s gives 50 steps, 1.5 s gives 75.
    void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }

    // The size is the full edge length, so height 1 at the origin puts the top at y = 0.5. Having
    // no Rigidbody, the box is static.
    SceneObject* Box(const std::string& name, const Vec3& pos, const Vec3& size, int layer = 0) {
        SceneObject* o = world.CreateObject(name);
        o->transform()->SetPosition(pos);
        o->SetLayer(layer);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }
    SceneObject* Ball(const std::string& name, const Vec3& pos, float radius = 0.5f, int layer = 0) {
        SceneObject* o = world.CreateObject(name);
        o->transform()->SetPosition(pos);
        o->SetLayer(layer);
        o->AddComponent<SphereCollider>()->radius = radius;
        o->AddComponent<Rigidbody>();
        return o;
    }
    static ContactRecorder* Record(SceneObject* o) { return o->AddComponent<ContactRecorder>(); }
    PhysicsSystem& physics() { return world.System<PhysicsSystem>(); }

    World world;
};

}  // namespace physics_test
