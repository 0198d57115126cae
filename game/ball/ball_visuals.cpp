/*
 * Drives the animator of one ball shape from events of the ball, hatches, wall holes, machine
 * tubes, balloons and debris. Awake caches the animator and renderer and subscribes; after that
 * Update feeds in the vertical speed while the handlers do the rest. Passages come in pairs, where
 * a start handler raises a bool and its end handler lowers it. The tube exit takes longer: the
 * visual of the current shape waits, has BallMovement re-attach the visible part, triggers the
 * exit animation, and EndedExitTubeAnim closes the sequence. Collected debris becomes a child of
 * this object and is moved by a routine.
 */
#include "game/ball/ball_visuals.h"

#include "game/ball/ball_movement.h"
#include "game/ball/jelly_shaper.h"
#include "game/machines/jelly_machine_tube.h"
#include "game/stage/debris.h"
#include "game/stage/gameplay_manager.h"
#include "game/stage/shape_gates/jelly_balloon.h"
#include "game/transports/hatch_transition.h"
#include "game/transports/wall_hole_transition.h"
#include "maker/generic_routines.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/gfx/material.h"
#include "platform/gfx/renderer.h"
#include "platform/physics/rigidbody.h"

namespace Gloopa {

using platform::Animator;
using platform::Transform;
using platform::Vec3;

// The animator, the renderer and the ball's body are not registered, because they are looked up at
// run time.
GLOOPA_COMPONENT(BallVisuals, "BallVisuals") {
    t.Field("radius", &BallVisuals::radius);
    t.Field("collectTime", &BallVisuals::collectTime);
    t.Field("deathFX", &BallVisuals::deathFX);
    t.Field("mainColorWhenDead", &BallVisuals::mainColorWhenDead);
    t.Field("shadowColorWhenDead", &BallVisuals::shadowColorWhenDead);
    t.Field("rimColorWhenDead", &BallVisuals::rimColorWhenDead);
    t.Field("face", &BallVisuals::face);
    t.Field("trail", &BallVisuals::trail);
    t.Field("shapeType", &BallVisuals::shapeType);
    t.Method("EndedExitTubeAnim", &BallVisuals::EndedExitTubeAnim);
    t.Method("SetActive", &BallVisuals::SetActive);
}

namespace {
// Layer whose weight drops to 0 for the hatch, wall hole and tube exit animations and returns to 1
// when they end.
constexpr int kPoseLayer = 1;

// These helpers skip a missing animator, so handlers may call them without a check of their own.
void SetBoolOn(const platform::Ref<Animator>& a, const char* name, bool v) {
    if (Animator* an = a.Get()) an->SetBool(name, v);
}
void SetWeightOn(const platform::Ref<Animator>& a, float w) {
    if (Animator* an = a.Get()) an->SetLayerWeight(kPoseLayer, w);
}
void TriggerOn(const platform::Ref<Animator>& a, const char* name) {
    if (Animator* an = a.Get()) an->SetTrigger(name);
}
// True also means the animator exists, which lets callers dereference it directly afterwards.
bool AnimActive(const platform::Ref<Animator>& a) {
    Animator* an = a.Get();
    return an && an->gameObject()->activeInHierarchy();
}
}  // namespace

BallVisuals::BallVisuals()
    : downSpeedAnimId(Animator::StringToHash("downSpeed")),
      sideSpeedAnimId(Animator::StringToHash("sideSpeed")) {}

void BallVisuals::Awake() {
    anim.Reset(GetComponent<Animator>());
    renderer.Reset(GetComponentInChildren<platform::SkinnedMeshRenderer>(true));
    Subscribe();
    if (BallMovement* ball = BallMovement::Instance())
        ballRB.Reset(ball->GetComponent<platform::Rigidbody>());
}

// Emptying the list also lets Subscribe register again, since its guard tests for an empty list.
void BallVisuals::OnDestroy() { subs_.clear(); }

void BallVisuals::Subscribe() {
    // A second registration would run every handler twice per event.
    if (!subs_.empty()) return;
    subs_.push_back(BallMovement::OnBallHitSpike.Subscribe(this, &BallVisuals::BallDeath));
    subs_.push_back(BallMovement::OnBallBounce.Subscribe(this, &BallVisuals::BallBounce));
    subs_.push_back(BallMovement::OnBallLanding.Subscribe(this, &BallVisuals::BallLanding));
    subs_.push_back(BallMovement::OnBallHitCushion.Subscribe(this, &BallVisuals::BallReset));
    subs_.push_back(BallMovement::OnBallReset.Subscribe(this, &BallVisuals::BallReset));
    subs_.push_back(BallMovement::OnBallMove.Subscribe(this, &BallVisuals::SetSidespeedStrength));
    subs_.push_back(BallMovement::OnBallExitCushion.Subscribe(this, &BallVisuals::ExitCushion));
    subs_.push_back(
        HatchTransition::OnStartHatchTransition.Subscribe(this, &BallVisuals::SetStagePassedVisual));
    subs_.push_back(
        HatchTransition::OnEndHatchTransition.Subscribe(this, &BallVisuals::SetEndStagePassedVisual));
    subs_.push_back(JellyBalloon::OnIncorrectShape.Subscribe(this, &BallVisuals::SetIncorrectFace));
    subs_.push_back(JellyBalloon::OnExitBalloonArea.Subscribe(this, &BallVisuals::SetNormalFace));
    subs_.push_back(JellyMachineTube::OnStartMovement.Subscribe(this, &BallVisuals::SetSuctionVisual));
    subs_.push_back(JellyMachineTube::OnEndMovement.Subscribe(this, &BallVisuals::SetEndSuctionVisual));
    subs_.push_back(GameplayManager::OnLevelEnded.Subscribe(this, &BallVisuals::SetWinVisual));
    subs_.push_back(WallHoleTransition::OnStartHoleTransition.Subscribe(this, &BallVisuals::SetHoleVisual));
    subs_.push_back(WallHoleTransition::OnEndHoleTransition.Subscribe(this, &BallVisuals::SetEndHoleVisual));
    subs_.push_back(Debris::OnCollected.Subscribe(this, &BallVisuals::AttachObject));
}

void BallVisuals::Update() {
    // The ball may be created after this visual in a scene; pick its body up
    // as soon as it exists.
    if (!ballRB)
        if (BallMovement* ball = BallMovement::Instance())
            ballRB.Reset(ball->GetComponent<platform::Rigidbody>());
    Animator* a = anim.Get();
    platform::Rigidbody* body = ballRB.Get();
    // The sign is kept: positive while rising, negative while falling.
    if (a && body) a->SetFloat(downSpeedAnimId, body->velocity().y);
}

// The object itself stays active, so a hidden shape goes on receiving events and animator
// parameters.
void BallVisuals::SetActive(bool value) {
    if (auto* r = renderer.Get()) r->SetEnabled(value);
    if (auto* f = face.Get()) f->SetActive(value);
    if (auto* tr = trail.Get()) tr->SetActive(value);
}

// Ends what ExitTubeRoutine began, by giving the pose layer back the weight that routine took
// away.
void BallVisuals::EndedExitTubeAnim() {
    OnEndedExitTube.Raise();
    SetWeightOn(anim, 1.f);
}

void BallVisuals::BallDeath(Vec3) {
    if (!AnimActive(anim)) return;
    if (platform::ParticleSystem* fx = deathFX.Get()) {
        // Detached with its world pose kept, so the effect stays at the spot of the death whatever
        // happens to the ball's hierarchy.
        fx->transform()->SetParent(nullptr, true);
        fx->Play();
    }
    if (auto* r = renderer.Get()) {
        platform::Material& m = r->GetMaterial();
        m.SetColor(platform::jelly_props::kMain, mainColorWhenDead);
        m.SetColor(platform::jelly_props::kShadow, shadowColorWhenDead);
        m.SetColor(platform::jelly_props::kRim, rimColorWhenDead);
    }
    anim->SetTrigger("Die");
    anim->SetTrigger("Die2");
}

void BallVisuals::BallBounce(Vec3) { TriggerOn(anim, "bounce"); }
void BallVisuals::BallLanding(float, Vec3) { TriggerOn(anim, "restore"); }
void BallVisuals::BallReset() {}

// The signed speed goes in unchanged, so left and right differ by sign, and the 0 sent when the
// swerve stops clears the parameter.
void BallVisuals::SetSidespeedStrength(float speed) {
    if (Animator* a = anim.Get()) a->SetFloat(sideSpeedAnimId, speed);
}

void BallVisuals::ExitCushion() {
    // Enters the state directly on layer 0, from its beginning, instead of asking for it through a
    // trigger.
    if (Animator* a = anim.Get()) a->Play("Jelly_Round_Moviment", 0, 0.f);
}

void BallVisuals::SetStagePassedVisual() {
    SetBoolOn(anim, "StagePassed", true);
    SetWeightOn(anim, 0.f);
}
void BallVisuals::SetEndStagePassedVisual() {
    SetBoolOn(anim, "StagePassed", false);
    SetWeightOn(anim, 1.f);
}
// A bool rather than a trigger, so the face holds until the ball leaves the balloon area.
void BallVisuals::SetIncorrectFace() { SetBoolOn(anim, "IncorrectBalloon", true); }
void BallVisuals::SetNormalFace() { SetBoolOn(anim, "IncorrectBalloon", false); }
void BallVisuals::SetSuctionVisual() { SetBoolOn(anim, "Suction", true); }

void BallVisuals::SetEndSuctionVisual() {
    BallMovement* ball = BallMovement::Instance();
    JellyShaper* shaper = ball ? ball->GetJellyShaper() : nullptr;
    // With Box current, the Box visual keeps Suction raised and starts the exit routine, while the
    // Sphere and Pyramid visuals lower it at once. Without a ball or a shaper every visual takes
    // the short way.
    if (shaper && shaper->CurrentShape() == shapeType)
        StartRoutine(ExitTubeRoutine());
    else
        SetBoolOn(anim, "Suction", false);
}

void BallVisuals::SetWinVisual() {
    if (AnimActive(anim)) anim->SetTrigger("Win");
}

void BallVisuals::SetHoleVisual() {
    SetBoolOn(anim, "EnterWall", true);
    SetWeightOn(anim, 0.f);
}
void BallVisuals::SetEndHoleVisual() {
    SetBoolOn(anim, "EnterWall", false);
    SetWeightOn(anim, 1.f);
}

// The exit animation must call EndedExitTubeAnim at its end: this routine leaves the pose layer at
// 0 and does not raise it again itself.
platform::Routine BallVisuals::ExitTubeRoutine() {
    co_await MorvoResources::MorvoUtils::GenericRoutines::WaitSeconds(1.f);
    SetWeightOn(anim, 0.f);
    SetBoolOn(anim, "Suction", false);
    if (BallMovement* ball = BallMovement::Instance()) {
        JellyShaper* shaper = ball->GetJellyShaper();
        // The shape is read after the wait, as it may have changed during that second; this
        // visual's own shape stands in when there is no shaper.
        ball->ParentVisual(true, shaper ? shaper->CurrentShape() : shapeType);
    }
    TriggerOn(anim, "ExitTube");
}

void BallVisuals::AttachObject(Transform* obj) {
    if (!platform::Alive(obj)) return;
    // Keeps the world pose, so the piece does not jump. The new parent is also the mark of
    // ownership that MoveToSurface checks each frame.
    obj->SetParent(transform(), true);
    StartRoutine(MoveToSurface(platform::Ref<Transform>(obj)));
}

// Takes a Ref because the piece may be destroyed between two frames of the routine.
platform::Routine BallVisuals::MoveToSurface(platform::Ref<Transform> obj) {
    const float start = platform::Time::time();
    const Vec3 from = obj->position();
    const Vec3 dir(platform::Random::RangeFloat(-1.f, 1.f), platform::Random::RangeFloat(-1.f, 1.f),
                   platform::Random::RangeFloat(-1.f, 1.f));
    // Normalizing puts the target at exactly radius from the centre, however long the drawn vector
    // was: (0, 0.5, 0) with radius 0.55 gives (0, 0.55, 0).
    const Vec3 offset = platform::math::Normalized(dir) * radius;
    auto stillMine = [&] { return obj && obj->parent() == transform(); };
    float elapsed = 0.f;
    // With collectTime 0 the loop is skipped and the line after it places the piece at once.
    while (elapsed < collectTime && stillMine()) {
        elapsed = platform::Time::time() - start;
        const float f = collectTime > 0.f ? platform::math::Clamp01(elapsed / collectTime) : 1.f;
        // The start point is fixed in the world, but the end point is recomputed from the ball's
        // current position, so the piece catches up with a moving ball. With collectTime 0.3, f is
        // 0.5 after 0.15 s, and a late frame at 0.35 s is clamped to 1.
        obj->SetPosition(platform::math::Lerp(from, transform()->position() + offset, f));
        co_await platform::NextFrame{};
    }
    // Another visual took the piece meanwhile: it carries it on, not this one.
    if (stillMine()) obj->SetPosition(transform()->position() + offset);
}

}  // namespace Gloopa
