/*
 * Drives the balloon from two sides. The probe's collision event shows it and picks the icon for
 * the door found, while the frame update hides it once the probe reports no hits. Start and end
 * events of the three transports hide and show it directly, and all of these paths end in the same
 * visibility switch.
 */
#include "game/stage/shape_gates/jelly_balloon.h"

#include "game/ball/ball_movement.h"
#include "game/ball/jelly_shaper.h"
#include "game/machines/jelly_machine_tube.h"
#include "game/stage/collision_with_layer.h"
#include "game/stage/shape_gates/slime_door.h"
#include "game/transports/hatch_transition.h"
#include "game/transports/wall_hole_transition.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"

namespace Gloopa {

GLOOPA_COMPONENT(JellyBalloon, "JellyBalloon") {
    t.Field("visual", &JellyBalloon::visual);
    t.Field("slimeShapeBubble", &JellyBalloon::slimeShapeBubble);
    t.Method("Activate", &JellyBalloon::Activate);
    t.Method("Deactivate", &JellyBalloon::Deactivate);
}

void JellyBalloon::Start() {
    jellyShaper.Reset(GetComponentInParent<JellyShaper>());
    collisionWithLayer.Reset(GetComponent<Wobbla::CollisionWithLayer>());
    // The event is a member of the probe, so the link is tied to the probe's lifetime and is
    // removed only if the probe still exists.
    if (Wobbla::CollisionWithLayer* probe = collisionWithLayer.Get())
        probeLink_.Add(probe, probe->onLayerCollision, this, &JellyBalloon::Collide);
    ShowVisual(false);
    transportSubs_.push_back(JellyMachineTube::OnStartMovement.Subscribe(this, &JellyBalloon::Deactivate));
    transportSubs_.push_back(
        HatchTransition::OnStartHatchTransition.Subscribe(this, &JellyBalloon::Deactivate));
    transportSubs_.push_back(
        WallHoleTransition::OnStartHoleTransition.Subscribe(this, &JellyBalloon::Deactivate));
    // The end of a transport shows the balloon without asking the probe; if nothing is in range,
    // the next update hides it again.
    transportSubs_.push_back(JellyMachineTube::OnEndMovement.Subscribe(this, &JellyBalloon::Activate));
    transportSubs_.push_back(HatchTransition::OnEndHatchTransition.Subscribe(this, &JellyBalloon::Activate));
    transportSubs_.push_back(
        WallHoleTransition::OnEndHoleTransition.Subscribe(this, &JellyBalloon::Activate));
}

void JellyBalloon::OnDestroy() {
    probeLink_.Clear();
    transportSubs_.clear();
}

void JellyBalloon::Collide(platform::Collider* other) {
    const SlimeDoor* door = other ? other->GetComponent<SlimeDoor>() : nullptr;
    if (!door) return;
    const BallMovement* ball = BallMovement::Instance();
    // Doors met on the way through a pipe are ignored, otherwise they would bring back the balloon
    // hidden at the start of the ride.
    if (ball && ball->MovingThroughPipes()) return;
    ShowVisual(true);
    const JellyShaper* shaper = jellyShaper.Get();
    if (shaper && shaper->CurrentShape() != door->ShapeToEnter()) OnIncorrectShape.Raise();
    // Sets every icon, not just the matching one, so the icon of a previous door goes out. A shape
    // with no entry leaves them all off.
    for (const SlimeShapeObject& entry : slimeShapeBubble)
        if (platform::SceneObject* icon = entry.Object.Get())
            icon->SetActive(entry.SlimeShape == door->ShapeToEnter());
}

void JellyBalloon::Update() {
    const Wobbla::CollisionWithLayer* probe = collisionWithLayer.Get();
    // Before the probe's first query an empty hit list says nothing about the surroundings, so it
    // must not count as having left the area.
    if (!probe || !probe->HasQueried() || !probe->HitColliders().empty()) return;
    ShowVisual(false);
    OnExitBalloonArea.Raise();
}

void JellyBalloon::Activate() { ShowVisual(true); }
void JellyBalloon::Deactivate() { ShowVisual(false); }

void JellyBalloon::ShowVisual(bool on) {
    if (platform::SceneObject* v = visual.Get()) v->SetActive(on);
}

}  // namespace Gloopa
