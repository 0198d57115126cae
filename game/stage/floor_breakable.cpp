/*
 * Counts the ball's hits and, on the breaking one, sorts the pieces by distance, announces the
 * break and starts BreakRoutine, which releases them on a timer. Awake has to run first, since it
 * collects the pieces and provides the holder they are moved to. The holder and the last hit
 * position are static, so all floors share them.
 */
#include "game/stage/floor_breakable.h"

#include <algorithm>

#include "game/stage/authoring_warning.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace Gloopa {

using platform::Vec3;

GLOOPA_COMPONENT(FloorBreakable, "FloorBreakable") {
    t.Field("hitsToFall", &FloorBreakable::hitsToFall);
    t.Field("timeToFall", &FloorBreakable::timeToFall);
    t.Field("initialFallSpeed", &FloorBreakable::initialFallSpeed);
}

namespace {
constexpr float kSwitchOffAfter = 1.5f;
}

void FloorBreakable::Awake() {
    // Listed once here, because the pieces leave this parent as they fall and could not be found
    // through it later.
    for (platform::Transform* child : transform()->children()) pieces.emplace_back(child);
    if (pieces.empty()) WarnAuthoring(this, "has no pieces; it breaks without anything falling");
    if (!GetComponent<platform::Collider>())
        WarnAuthoring(this, "has no collider; the ball cannot land on it");
    if (!fallenPiecesObj) {
        platform::Scene* scene = gameObject()->scene();
        platform::SceneObject* o =
            scene ? world()->CreateObjectIn(*scene, "FallenPieces") : world()->CreateObject("FallenPieces");
        fallenPiecesObj.Reset(o->transform());
    }
}

void FloorBreakable::OnCollisionEnter(const platform::Collision& collision) {
    const platform::SceneObject* other = collision.gameObject.Get();
    if (!other || !other->CompareTag("Player") || isBroken) return;
    // With 2 hits needed, the first leaves 1 and returns and the second leaves 0 and breaks. A
    // starting value of 0 or less breaks on the first hit.
    if (--hitsToFall > 0) return;
    isBroken = true;
    // Kept in local space to compare with the pieces' localPosition. Without contacts the floor's
    // own origin stands in for the hit.
    hitPosition = collision.contacts.empty()
                      ? Vec3(0)
                      : transform()->InverseTransformPoint(collision.contacts.front().point);
    const Vec3 hit = hitPosition;
    // Pieces at equal distance keep their child order. Empty references sort last but still count
    // towards the number of release slots.
    std::stable_sort(pieces.begin(), pieces.end(), [&hit](const auto& a, const auto& b) {
        const platform::Transform* ta = a.Get();
        const platform::Transform* tb = b.Get();
        const float da = ta ? glm::length(ta->localPosition() - hit) : 1e30f;
        const float db = tb ? glm::length(tb->localPosition() - hit) : 1e30f;
        return da < db;
    });
    OnFloorBroken.Raise();
    StartRoutine(BreakRoutine());
}

platform::Routine FloorBreakable::BreakRoutine() {
    if (auto* c = GetComponent<platform::Collider>()) c->SetEnabled(false);
    const size_t n = pieces.size();
    const float interval = n ? timeToFall / static_cast<float>(n) : 0.f;
    // With 4 pieces, 0.2 s and speed 30, the releases come at 0, 0.05, 0.1 and 0.15 s with
    // downward speeds of 30, 22.5, 15 and 7.5.
    const float speedStep = n ? initialFallSpeed / static_cast<float>(n) : 0.f;
    // Piece i goes at i intervals after the hit; a frame longer than an
    // interval releases several, so the last one still goes at timeToFall.
    const float start = platform::Time::time();
    auto elapsed = [start] { return platform::Time::time() - start; };
    for (size_t i = 0; i < n; ++i) {
        while (elapsed() < interval * static_cast<float>(i)) co_await platform::NextFrame{};
        if (platform::Transform* piece = pieces[i].Get()) {
            piece->SetParent(fallenPiecesObj.Get(), true);
            if (auto* body = piece->GetComponent<platform::Rigidbody>()) {
                body->SetKinematic(false);
                body->SetVelocity(Vec3(0, -(initialFallSpeed - speedStep * static_cast<float>(i)), 0));
            }
        }
    }
    while (elapsed() < interval * static_cast<float>(n) + kSwitchOffAfter) co_await platform::NextFrame{};
    // Reached timeToFall plus 1.5 s after the start, which is 1.7 s with the default 0.2. The
    // references are resolved again because a piece may be gone by now.
    for (const auto& p : pieces)
        if (platform::Transform* piece = p.Get()) piece->gameObject()->SetActive(false);
}

}  // namespace Gloopa
