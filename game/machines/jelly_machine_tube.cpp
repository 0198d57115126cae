/*
 * Moves the ball from a tube's mouth to its exit and dresses the tube's two ends for their shapes.
 * Awake settles the exit and subscribes to the shape updates that toggle the suction effect; Enter
 * then starts the MoveJelly routine, which raises the static start and end events around the trip.
 * UpdateConfiguration and ApplyOffset change only the tube's models and take no part in the
 * passage.
 */
#include "game/machines/jelly_machine_tube.h"

#include "game/ball/ball_movement.h"
#include "game/ball/jelly_shaper.h"
#include "game/stage/gameplay_manager.h"
#include "game/transports/element_warning.h"
#include "maker/generic_routines.h"
#include "platform/anim/particle_system.h"

GLOOPA_RECORD_DEF(Gloopa::JellyMachineTube::TubeConfiguration) {
    using C = Gloopa::JellyMachineTube::TubeConfiguration;
    r.Field("angle", &C::angle);
    r.Field("height", &C::height);
    r.Field("shape", &C::shape);
}

GLOOPA_RECORD_DEF(Gloopa::JellyMachineTube::SceneObjectPerShape) {
    using S = Gloopa::JellyMachineTube::SceneObjectPerShape;
    r.Field("shape", &S::shape);
    r.Field("tube", &S::tube);
}

namespace Gloopa {

using platform::Vec3;

GLOOPA_COMPONENT(JellyMachineTube, "JellyMachineTube") {
    t.Base("JellyShapeChanger");
    using T = JellyMachineTube;
    t.Field("offset", &T::offset);
    t.Field("suctionParticle", &T::suctionParticle);
    t.Field("enterTubeConfiguration", &T::enterTubeConfiguration);
    t.Field("exitTubeConfiguration", &T::exitTubeConfiguration);
    t.Field("customExit", &T::customExit);
    t.Field("enterTube", &T::enterTube);
    t.Field("exitTube", &T::exitTube);
    t.Field("enterTubes", &T::enterTubes);
    t.Field("exitTubes", &T::exitTubes);
    t.Field("autoAngle", &T::autoAngle);
    t.Method("UpdateConfiguration", &T::UpdateConfiguration);
}

void JellyMachineTube::Awake() {
    // An assigned customExit wins. Otherwise the search goes two levels up: for Machine/Tubes/Tube
    // it asks Machine for "Exit". With fewer than two ancestors nothing is looked up, and Start
    // warns.
    if (customExit) {
        exit = customExit;
    } else if (platform::Transform* parent = transform()->parent()) {
        if (platform::Transform* grandparent = parent->parent()) exit.Reset(grandparent->Find("Exit"));
    }
    shapeSub_ = JellyShaper::OnSlimeShapeUpdate.Subscribe(this, &JellyMachineTube::UpdateTubeVFX);
}

void JellyMachineTube::Start() {
    if (!exit)
        WarnBadElement(
            this,
            "machine tube has no exit (customExit or an \"Exit\" beside its parent); it takes nothing in");
}

void JellyMachineTube::UpdateTubeVFX(JellyShapeType shapeType) {
    if (platform::ParticleSystem* p = suctionParticle.Get())
        p->gameObject()->SetActive(shapeType == enterTubeConfiguration.shape);
}

void JellyMachineTube::Enter(BallMovement* ball, Vec3 target) {
    // Refusing here, before the routine starts, leaves the ball untouched when there is nowhere to
    // send it.
    if (!exit || !ball) return;
    StartRoutine(MoveJelly(platform::Ref<BallMovement>(ball), target));
}

platform::Routine JellyMachineTube::MoveJelly(platform::Ref<BallMovement> ball, Vec3 target) {
    OnStartMovement.Raise();
    // Listeners of the event above have already run, so a ball lost during it is caught here.
    if (!ball) co_return;
    ball->transform()->SetPosition(target);
    ball->SetMovingThroughPipes();
    // The joint is off before the jump to the exit and comes back only after both look calls have
    // run at the new position.
    GameplayManager::SetConfigurableJointActive(false);
    co_await MorvoResources::MorvoUtils::GenericRoutines::WaitSeconds(0.1f);

    // Time has passed since the routine began, so the ball and the exit are both tested again
    // before use.
    if (!ball || !exit) co_return;
    ball->transform()->SetPosition(exit->position());
    GameplayManager::MainPivotLookToPlayer();
    GameplayManager::PlayerLookToPivot();
    GameplayManager::SetConfigurableJointActive(true);
    ChangeJellyShape(exitTubeConfiguration.shape);
    ball->ParentVisual(false, JellyShapeType::Sphere);
    OnEndMovement.Raise();
}

void JellyMachineTube::UpdateConfiguration() {
    // Replaces only the height and keeps x and z: an end at (1, 0, 3) with height 2 and angle 90
    // goes to (1, 2, 3), and its local rotation becomes (0, 90, 0).
    auto place = [this](platform::SceneObject* end, const TubeConfiguration& c) {
        if (!end) return;
        platform::Transform* t = end->transform();
        Vec3 p = t->localPosition();
        p.y = c.height;
        t->SetLocalPosition(p);
        t->SetLocalEulerAngles(Vec3(0, c.angle, 0));
    };
    if (autoAngle) {
        place(enterTube.Get(), enterTubeConfiguration);
        place(exitTube.Get(), exitTubeConfiguration);
    }
    // Model choice does not depend on autoAngle. Entries sharing the configured shape are all
    // shown, and the rest are hidden.
    for (const SceneObjectPerShape& e : enterTubes)
        if (platform::SceneObject* o = e.tube.Get()) o->SetActive(e.shape == enterTubeConfiguration.shape);
    for (const SceneObjectPerShape& e : exitTubes)
        if (platform::SceneObject* o = e.tube.Get()) o->SetActive(e.shape == exitTubeConfiguration.shape);
}

void JellyMachineTube::ApplyOffset() {
    if (platform::SceneObject* e = exitTube.Get())
        if (e->transform()->childCount() > 0) e->transform()->GetChild(0)->SetLocalPosition(offset);
}

}  // namespace Gloopa
