/*
 * Moves the ball: landings on platforms throw it back up, pointer drags set its sideways velocity,
 * and pipe events take it out of play and bring it back. Update reads the pointer once, steers and
 * then caps the vertical speed, while FixedUpdate saves the fall speed that the collision handler
 * reports. A stage start arms the first bounce, the next landing on an upward-facing surface turns
 * steering on, and the stage's end turns it off. The flags inputActive, movingThroughPipes and
 * sendFirstBounce carry this state between the event handlers and the frame code.
 */
#include "game/ball/ball_movement.h"

#include <algorithm>
#include <cmath>

#include "game/ball/ball_visuals.h"
#include "game/ball/jelly_shaper.h"
#include "game/interface/canvas_manager.h"
#include "game/stage/gameplay_manager.h"
#include "game/stage/stage.h"
#include "game/transports/pipe.h"
#include "platform/core/layers.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace Gloopa {

using platform::Vec3;

// --- Static access -------------------------------------------------------------

BallMovement* BallMovement::Instance() {
    // The cached reference is used while it still resolves; otherwise the current world is
    // searched. The result is null when there is no world or it holds no ball.
    if (BallMovement* b = instance.Get()) return b;
    instance.Reset();
    if (platform::World* w = platform::World::Current()) instance.Reset(w->FindObjectOfType<BallMovement>());
    return instance.Get();
}

// These static accessors use only the cached reference and do not search as Instance() does.
// Without a ball the getters give 0 or false and the setters do nothing.
float BallMovement::InputSensibility() { return instance ? instance->inputSensibility : 0.f; }
void BallMovement::SetInputSensibility(float v) {
    if (instance) instance->inputSensibility = v;
}
float BallMovement::MaxRotationSpeed() { return instance ? instance->maxRotationSpeed : 0.f; }
void BallMovement::SetMaxRotationSpeed(float v) {
    if (instance) instance->maxRotationSpeed = v;
}
bool BallMovement::InputKeepSwerving() { return instance ? instance->inputKeepSwerving : false; }
void BallMovement::SetInputKeepSwerving(bool v) {
    if (instance) instance->inputKeepSwerving = v;
}
float BallMovement::Side() { return instance ? instance->side : 0.f; }

JellyShaper* BallMovement::GetJellyShaper() const { return jellyShaper.Get(); }

// --- Lifecycle ---------------------------------------------------------------------

void BallMovement::Awake() {
    instance.Reset(this);
    visiblePart.Reset(transform()->Find("VisiblePart"));
    if (!jellyShaper) jellyShaper.Reset(GetComponent<JellyShaper>());

    subs_.push_back(CanvasManager::OnStartScreenClosed.Subscribe(this, &BallMovement::OnStartScreenClosed));
    subs_.push_back(GameplayManager::OnLevelEnded.Subscribe(this, &BallMovement::DeactivateInput));
    subs_.push_back(Stage::OnStageStarted.Subscribe(this, &BallMovement::SetupForFirstBounce));
    subs_.push_back(Stage::OnStageEnded.Subscribe(this, &BallMovement::DeactivateInputOnStage));
    subs_.push_back(Pipe::OnPipeActivation.Subscribe(this, &BallMovement::SetMovingThroughPipes));
    subs_.push_back(Pipe::OnPipeDeactivation.Subscribe(this, &BallMovement::EndMovingThroughPipes));
    // EndMovingThroughPipes is bound to both the pipe's event and the visual's exit event, so it
    // must give the same result when run twice for one trip.
    subs_.push_back(BallVisuals::OnEndedExitTube.Subscribe(this, &BallMovement::EndMovingThroughPipes));

    rb.Reset(GetComponent<platform::Rigidbody>());
    ApplyValues();
    world()->input().multiTouchEnabled = false;
}

void BallMovement::OnDestroy() { subs_.clear(); }

// The take-off speed follows from v = sqrt(2gh): gravity 20 and height 2.5 give 10. Call this
// again after changing either value, or the jump and the caps in Update keep using the old speed.
void BallMovement::ApplyValues() {
    platform::Physics::SetGravity(Vec3(0, -gravity, 0));
    jumpStartSpeed = std::sqrt(2.f * gravity * maxHeight);
}

Vec3 BallMovement::PointerPosition() const { return pointerPosition_; }

// Picks the pointer in a fixed order: the finger already steering, a finger that just touched
// down, the primary finger, then the mouse. It changes steeringFinger_ and pointerPosition_ as it
// goes, so it is meant to run once a frame.
BallMovement::Pointer BallMovement::ReadPointer() {
    const platform::Input& in = world()->input();
    auto at = [](platform::Vec2 p) { return Vec3(p.x, p.y, 0); };
    Pointer r;
    if (steeringFinger_ >= 0) {
        const platform::Touch* t = in.FindTouch(steeringFinger_);
        // A finger missing from the input counts as lifted and ends the drag at its last known
        // position. Other fingers cannot take over while the steering finger stays down.
        const bool lifted =
            !t || t->phase == platform::TouchPhase::Ended || t->phase == platform::TouchPhase::Canceled;
        r.position = t ? at(t->position) : pointerPosition_;
        if (lifted) {
            steeringFinger_ = -1;
            r.up = true;
        } else {
            r.held = true;
        }
        pointerPosition_ = r.position;
        return r;
    }
    // A new drag: a finger that touched down this frame, else the finger
    // that drives the primary button (one already down when the ball came).
    for (const platform::Touch& t : in.touches())
        if (t.phase == platform::TouchPhase::Began) {
            steeringFinger_ = t.fingerId;
            r.down = r.held = true;
            r.position = at(t.position);
            pointerPosition_ = r.position;
            return r;
        }
    // This finger went down earlier, so it is reported as held without a press.
    if (const platform::Touch* t = in.FindTouch(in.primaryFingerId())) {
        steeringFinger_ = t->fingerId;
        r.held = true;
        r.position = at(t->position);
        pointerPosition_ = r.position;
        return r;
    }
    // The mouse is read only when there are no touches. With no button active the last position
    // stands, so moving the mouse alone does not shift the pointer.
    if (in.touchCount() == 0) {
        r.down = in.GetMouseButtonDown(0);
        r.held = in.GetMouseButton(0);
        r.up = in.GetMouseButtonUp(0);
        if (r.down || r.held || r.up) pointerPosition_ = at(in.mousePosition());
    }
    r.position = pointerPosition_;
    return r;
}

void BallMovement::FixedUpdate() {
    // OnCollisionEnter passes this value to OnBallLanding, because the body's own velocity may
    // have changed by then; the cushion branch, for one, sets its vertical part to zero first.
    if (platform::Rigidbody* body = rb.Get()) lastVerticalSpeed = body->velocity().y;
}

void BallMovement::Update() {
    platform::Rigidbody* body = rb.Get();
    if (!body) return;
    const platform::Input& in = world()->input();
    const Pointer pointer = ReadPointer();
    const Vec3 p = pointer.position;

    // The reference follows the pointer during the trip, so a drag made inside the pipe does not
    // become one big swerve on leaving it.
    if (movingThroughPipes) {
        lastMousePosition = p;
    } else if (inputActive) {
        // A press or release only resets the reference point; steering starts with the next held
        // frame.
        if (pointer.down || pointer.up) {
            lastMousePosition = p;
        } else if (pointer.held) {
            float delta = p.x - lastMousePosition.x;
            // A frame's movement is read against a 1/60 s frame, so the same drag
            // turns the ball the same amount at any frame rate. With the reference
            // held at the press point the offset is no rate and needs no scaling.
            const float frame = world()->clock().unscaledDeltaTime;
            // At 30 frames a second, a 20-pixel move is scaled to 10.
            if (inputKeepSwerving && frame > 0.f) delta *= kReferenceFrame / frame;
            // Dividing by the width makes a swerve the same share of any screen; the floor of 1
            // prevents a division by zero.
            const float width = std::max(1.f, in.screenSize().x);
            inputDelta = std::fabs(delta / width);
            const float s = invertInputAxis ? 1.f : -1.f;
            // A finger held still keeps the last swerve's direction: it is no
            // swerve the other way.
            if (delta != 0.f) side = s * (delta > 0 ? 1.f : -1.f);
            // Before any swerve there is no direction to keep, so a still finger falls back on the
            // sign set by the axis option.
            const float dir = side != 0.f ? side : s;
            // A drag of 54 pixels on a screen 1080 wide is 0.05, which a sensibility of 40 turns
            // into speed 2. The lower limit keeps the ball moving at 0.1 under a still finger. The
            // inner max keeps the upper limit from falling below the lower one, which std::clamp
            // does not allow.
            const float speed =
                std::clamp(inputDelta * inputSensibility, 0.1f, std::max(0.1f, maxRotationSpeed));
            const Vec3 right = transform()->right();
            const Vec3 v = body->velocity();
            // Only the horizontal part is replaced, along the ball's own right axis; the vertical
            // speed belongs to the bounce.
            body->SetVelocity(Vec3(speed * dir * right.x, v.y, speed * dir * right.z));
            // Moving the reference along makes the next delta one frame's movement. Otherwise it
            // stays at the press point and the delta is the whole offset from there.
            if (inputKeepSwerving) lastMousePosition = p;
            OnBallMove.Raise(speed * dir);
        } else {
            ResetLateralVelocity();
        }
    }

    // Vertical caps, whatever the steering state.
    Vec3 v = body->velocity();
    bool capped = false;
    if (v.y > jumpStartSpeed) {
        v.y = jumpStartSpeed;
        capped = true;
    }
    // The fall is capped only until ActivateInput first succeeds; after that the ball may drop
    // faster than it jumps.
    if (!isIntroPlayed && v.y < -jumpStartSpeed) {
        v.y = -jumpStartSpeed;
        capped = true;
    }
    if (capped) body->SetVelocity(v);
}

// --- Collisions ----------------------------------------------------------------------

void BallMovement::HitSpike() {
    // Stops the ball where it hit. In this class ActivateRigidbody is what turns gravity back on
    // and ends the kinematic state. The event is raised even without a body.
    if (platform::Rigidbody* body = rb.Get()) {
        body->SetVelocity(Vec3(0));
        body->SetUseGravity(false);
        body->SetKinematic(true);
    }
    OnBallHitSpike.Raise(transform()->position());
}

void BallMovement::OnCollisionEnter(const platform::Collision& collision) {
    if (movingThroughPipes) return;
    platform::Rigidbody* body = rb.Get();
    platform::Component* other = collision.collider.Get();
    const platform::SceneObject* otherObject = collision.gameObject.Get();
    if (!other && otherObject == nullptr) return;
    // The collider's tag is preferred; the object's tag serves only when there is no collider.
    const std::string& otherTag = other ? other->tag() : otherObject->tag();

    if (otherTag == "Spike") {
        HitSpike();
        return;
    }
    // There is no return here: a cushion hit from above goes on to count as a first bounce and as
    // a landing.
    if (otherTag == "Cushion") {
        OnBallHitCushion.Raise();
        if (body) {
            Vec3 v = body->velocity();
            v.y = 0;
            body->SetVelocity(v);
        }
    }

    if (collision.contacts.empty()) return;
    // Only the first contact is tested, and its normal must lie within about 26 degrees of
    // straight up. Walls and steep edges therefore neither bounce the ball nor turn on steering.
    if (glm::dot(collision.contacts.front().normal, Vec3(0, 1, 0)) <= 0.9f) return;

    // Clearing the flag makes this happen once per stage start. The reference is moved to the
    // current pointer before input goes live, so the first swerve is not measured from an old
    // position.
    if (sendFirstBounce) {
        OnBallFirstBounce.Raise();
        sendFirstBounce = false;
        lastMousePosition = PointerPosition();
        ActivateInput();
    }
    if (otherTag == "Platform") {
        // The jump comes before the event, so listeners find the ball already moving upwards.
        Jump();
        OnBallBounce.Raise(transform()->position());
        return;
    }
    // Triggers are left out; anything that is not known to be a trigger collider counts as a
    // landing.
    const auto* otherCollider = dynamic_cast<const platform::Collider*>(other);
    if (!otherCollider || !otherCollider->isTrigger)
        OnBallLanding.Raise(lastVerticalSpeed, transform()->position());
}

void BallMovement::OnCollisionExit(const platform::Collision& collision) {
    const platform::Component* other = collision.collider.Get();
    const platform::SceneObject* otherObject = collision.gameObject.Get();
    const bool cushion =
        other ? other->CompareTag("Cushion") : (otherObject && otherObject->CompareTag("Cushion"));
    if (cushion) OnBallExitCushion.Raise();
}

// --- Steering ----------------------------------------------------------------------

void BallMovement::Jump() {
    if (platform::Rigidbody* body = rb.Get()) {
        Vec3 v = body->velocity();
        // The speed is set rather than added, so each bounce starts alike however hard the ball
        // fell.
        v.y = jumpStartSpeed;
        body->SetVelocity(v);
    }
}

// Listeners are told of zero movement even when there is no body to stop.
void BallMovement::ResetLateralVelocity() {
    if (platform::Rigidbody* body = rb.Get()) body->SetVelocity(Vec3(0, body->velocity().y, 0));
    OnBallMove.Raise(0.f);
}

void BallMovement::ActivateInput() {
    // After the level has ended, late calls such as a pipe exit cannot bring steering back.
    if (GameplayManager::LevelEnded()) return;
    inputActive = true;
    isIntroPlayed = true;
}

// The sideways speed is cleared here because Update no longer touches it once inputActive is
// false.
void BallMovement::DeactivateInput() {
    OnBallReset.Raise();
    ResetLateralVelocity();
    inputActive = false;
}

void BallMovement::DeactivateInputOnStage(Stage*) { DeactivateInput(); }

// Only arms the flag; steering waits for the landing that OnCollisionEnter accepts.
void BallMovement::SetupForFirstBounce(Stage*) { sendFirstBounce = true; }

void BallMovement::OnStartScreenClosed() {
    if (platform::Rigidbody* body = rb.Get()) body->SetUseGravity(true);
}

// --- Transports --------------------------------------------------------------------

void BallMovement::SetMovingThroughPipes() {
    UnparentVisiblePart();
    Deactivate();
}

void BallMovement::UnparentVisiblePart() {
    if (platform::Transform* vp = visiblePart.Get()) vp->SetParent(nullptr, true);
}

void BallMovement::Deactivate() {
    const int noCollision = platform::Layers::NameToLayer("NoCollision");
    // A negative index means the layer is not defined, and the ball then keeps its current layer.
    if (noCollision >= 0) gameObject()->SetLayer(noCollision);
    if (platform::Rigidbody* body = rb.Get()) {
        body->SetVelocity(Vec3(0));
        body->SetUseGravity(false);
        body->SetVelocity(Vec3(0));
    }
    DeactivateInput();
    ResetLateralVelocity();
    // From here on Update stops steering and OnCollisionEnter ignores hits until ActivateRigidbody
    // clears the flag.
    movingThroughPipes = true;
}

void BallMovement::EndMovingThroughPipes() {
    // The body is restored first and steering second. After the level's end only the first takes
    // effect.
    ActivateRigidbody();
    ActivateInput();
}

void BallMovement::ActivateRigidbody() {
    // The visible part is moved back onto the ball and parented again before gravity resumes, so
    // the two fall together.
    ParentVisual(true, jellyShaper ? jellyShaper->CurrentShape() : JellyShapeType::Sphere);
    const int def = platform::Layers::NameToLayer("Default");
    gameObject()->SetLayer(def >= 0 ? def : 0);
    if (platform::Rigidbody* body = rb.Get()) {
        body->SetUseGravity(true);
        movingThroughPipes = false;
        body->SetKinematic(false);
    } else {
        movingThroughPipes = false;
    }
}

// Realigns and attaches the visible part, then switches visuals. The shape to show comes from the
// shaper's CurrentShape.
void BallMovement::ParentVisual(bool isActive, JellyShapeType) {
    if (platform::Transform* vp = visiblePart.Get()) {
        vp->SetPositionAndRotation(transform()->position(), transform()->rotation());
        vp->SetParent(transform(), true);
    }
    JellyShaper* shaper = jellyShaper.Get();
    if (!shaper) return;
    if (isActive) {
        // Turns on the first entry that matches the current shape and leaves the others as they
        // are; the inactive case below turns all of them off.
        for (const SlimeShapeObject& s : shaper->SlimeShapeObjects()) {
            if (s.SlimeShape != shaper->CurrentShape()) continue;
            if (BallVisuals* v = s.ballVisual.Get()) v->SetActive(true);
            break;
        }
    } else {
        for (const SlimeShapeObject& s : shaper->SlimeShapeObjects())
            if (BallVisuals* v = s.ballVisual.Get()) v->SetActive(false);
    }
}

}  // namespace Gloopa

GLOOPA_COMPONENT(Gloopa::BallMovement, "BallMovement") {
    using B = Gloopa::BallMovement;
    t.Field("maxHeight", &B::maxHeight);
    t.Field("gravity", &B::gravity);
    t.Field("inputSensibility", &B::inputSensibility);
    t.Field("inputKeepSwerving", &B::inputKeepSwerving);
    t.Field("maxRotationSpeed", &B::maxRotationSpeed);
    t.Field("invertInputAxis", &B::invertInputAxis);
    t.Field("jellyShaper", &B::jellyShaper);
    t.Field("inputActive", &B::inputActive);
    t.Field("movingThroughPipes", &B::movingThroughPipes);
    t.Field("isIntroPlayed", &B::isIntroPlayed);
    t.Method("SetMovingThroughPipes", &B::SetMovingThroughPipes);
    t.Method("EndMovingThroughPipes", &B::EndMovingThroughPipes);
    t.Method("Deactivate", &B::Deactivate);
    t.Method("ActivateRigidbody", &B::ActivateRigidbody);
    t.Method("ActivateInput", &B::ActivateInput);
    t.Method("DeactivateInput", &B::DeactivateInput);
    t.Method("UnparentVisiblePart", &B::UnparentVisiblePart);
    t.Method("ApplyValues", &B::ApplyValues);
}
