#include "app/autoplay_bot.h"

#include <algorithm>
#include <cmath>

#include "game/ball/ball_movement.h"
#include "game/stage/debris.h"
#include "game/stage/floor_breakable.h"
#include "game/stage/gameplay_manager.h"
#include "game/stage/stage.h"
#include "game/stage/triggers/stage_trigger.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_layout.h"

namespace gloopa_app {

using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;
// Frames between two button taps, so a screen that is still fading in is not
// tapped twice.
constexpr int kButtonCooldown = 30;
// Bounces closer together than this (seconds) are one landing.
constexpr float kSameLanding = 0.3f;
// Arc (world units) within which a bounce counts as one at the waypoint.
constexpr float kAtTargetArc = 0.6f;

platform::Button* FindPressable(platform::World& w, const char* name) {
    platform::SceneObject* o = w.Find(name);
    if (!o || !o->activeInHierarchy()) return nullptr;
    auto* b = o->GetComponent<platform::Button>();
    return b && b->IsInteractable() ? b : nullptr;
}

float WrapDegrees(float d) {
    d = std::fmod(d + 180.f, 360.f);
    if (d < 0) d += 360.f;
    return d - 180.f;
}

}  // namespace

AutoplayBot::AutoplayBot(platform::World& world) : world_(world) {
    bounceSub_ = Gloopa::BallMovement::OnBallBounce.Subscribe(this, [this](Vec3) { CountBounce(); });
    landingSub_ =
        Gloopa::BallMovement::OnBallLanding.Subscribe(this + 1, [this](float, Vec3) { CountBounce(); });
}

void AutoplayBot::CountBounce() {
    // One landing that touches several platforms at once announces several
    // bounces; count it once.
    const float now = platform::Time::time();
    if (!atTarget_ || now - lastBounceAt_ < kSameLanding) return;
    lastBounceAt_ = now;
    ++bouncesThere_;
}

bool AutoplayBot::GoalReached(const Gloopa::AutoplayWaypoint& w, int bouncesThere) {
    using Gloopa::AutoplayGoal;
    if (w.until == AutoplayGoal::Bounces) return bouncesThere >= w.count;
    const platform::SceneObject* target = w.target.Get();
    if (w.until == AutoplayGoal::Gone) return !target || !target->activeInHierarchy();
    // A goal on a missing object can never hold: move on rather than wait for ever.
    if (!target) return true;
    switch (w.until) {
        case AutoplayGoal::Activated: {
            const auto* t = target->GetComponent<Gloopa::StageTrigger>();
            return !t || t->Activated();
        }
        case AutoplayGoal::Collected:
        case AutoplayGoal::Sucked: {
            const auto* d = target->GetComponentInChildren<Gloopa::Debris>(true);
            return !d || (w.until == AutoplayGoal::Collected ? d->collected : d->sucked);
        }
        case AutoplayGoal::Broken: {
            const auto* f = target->GetComponent<Gloopa::FloorBreakable>();
            return !f || f->isBroken;
        }
        default:
            return true;
    }
}

float AutoplayBot::TargetAngle(const Gloopa::Stage* stage) {
    if (stage != stage_) {
        stage_ = stage;
        waypoint_ = 0;
        bouncesThere_ = 0;
    }
    const auto& list = stage->autoplayWaypoints;
    while (waypoint_ < list.size() && GoalReached(list[waypoint_], bouncesThere_)) {
        ++waypoint_;
        bouncesThere_ = 0;
        atTarget_ = false;
    }
    return waypoint_ < list.size() ? list[waypoint_].angle : stage->autoplayHoleAngle;
}

void AutoplayBot::PressAt(Vec2 p) {
    if (hand_)
        hand_->Press(p);
    else
        world_.input().Press(p);
    finger_ = p;
    fingerDown_ = true;
}

void AutoplayBot::ReleaseFinger() {
    if (!fingerDown_) return;
    if (hand_)
        hand_->Release(finger_);
    else
        world_.input().Release(finger_);
    fingerDown_ = false;
}

void AutoplayBot::DragTo(Vec2 p) {
    if (hand_)
        hand_->Drag(p);
    else
        world_.input().Drag(p);
    finger_ = p;
}

void AutoplayBot::BeforeFrame() {
    Decide();
    if (hand_)
        hand_->Flush(world_.input(),
                     world_.clock().unscaledDeltaTime > 0 ? world_.clock().unscaledDeltaTime : 1.f / 60.f);
}

void AutoplayBot::Decide() {
    if (buttonCooldown_ > 0) --buttonCooldown_;
    if (tapReleaseIn_ >= 0) {
        if (tapReleaseIn_-- == 0) ReleaseFinger();
        return;
    }
    if (TapButtons()) return;
    Steer();
}

bool AutoplayBot::TapButtons() {
    if (buttonCooldown_ > 0) return false;
    if (gift && !giftDone_) {
        const Tap t = Gift();
        if (t != Tap::NotThere) return t == Tap::Took;
    }
    if (shop && !shopDone_) {
        const Tap t = Shop();
        if (t != Tap::NotThere) return t == Tap::Took;
    }
    // "TapButton": the chapter flows' tap-to-play overlay; "ResumeButton": the
    // pause screen a lost window focus brings up.
    for (const char* name : {"NextButton", "RetryButton", "StartButton", "TapButton", "ResumeButton"}) {
        const Tap t = TryTap(FindPressable(world_, name));
        if (t != Tap::NotThere) return t == Tap::Took;
    }
    return false;
}

AutoplayBot::Tap AutoplayBot::TryTap(platform::Button* b) {
    if (!b) return Tap::NotThere;
    auto* rt = b->GetComponent<platform::RectTransform>();
    if (!rt) return Tap::NotThere;
    const platform::ui::Rect r = platform::ui::ScreenRectOf(rt);
    if (r.size().x <= 0 || r.size().y <= 0) return Tap::NotThere;
    if (b != seenButton_) {
        seenButton_ = b;
        seenFor_ = 0;
    }
    if (++seenFor_ < reactionFrames) return Tap::Waiting;
    if (fingerDown_) {
        // Lift the steering finger first: a release and a press in one
        // frame would not tap the button.
        ReleaseFinger();
        return Tap::Took;
    }
    seenButton_ = nullptr;
    PressAt(r.center());
    tapReleaseIn_ = 1;
    buttonCooldown_ = kButtonCooldown;
    return Tap::Took;
}

void AutoplayBot::Steer() {
    Gloopa::BallMovement* ball = Gloopa::BallMovement::Instance();
    Gloopa::Stage* stage = Gloopa::GameplayManager::CurrentStage();
    platform::SceneObject* pivot = world_.FindWithTag("MainPivot");
    if (!ball || !stage || !pivot || stage->isEndStage || !ball->inputActive || ball->movingThroughPipes) {
        atTarget_ = false;
        ReleaseFinger();
        return;
    }
    const float targetAngle = TargetAngle(stage) + (hand_ ? hand_->AimOffsetDeg(stage) : 0.f);
    const Vec3 axis = pivot->transform()->position();
    const Vec3 pos = ball->transform()->position();
    const float dx = pos.x - axis.x, dz = pos.z - axis.z;
    const float radius = std::sqrt(dx * dx + dz * dz);
    if (radius < 1e-3f) {
        ReleaseFinger();
        return;
    }
    const float heading = std::atan2(dx, dz) * 180.f / kPi;
    const float errorDeg = WrapDegrees(targetAngle - heading);
    const float errorArc = errorDeg * kPi / 180.f * radius;
    atTarget_ = std::fabs(errorArc) < kAtTargetArc;
    if (std::fabs(errorArc) < tolerance) {
        ReleaseFinger();
        return;
    }
    // Which way a swerve to the ball's right turns it around the tower.
    const Vec3 towardsLarger(std::cos(heading * kPi / 180.f), 0, -std::sin(heading * kPi / 180.f));
    const Vec3 right = ball->transform()->right();
    const float rightTurnsUp = right.x * towardsLarger.x + right.z * towardsLarger.z >= 0 ? 1.f : -1.f;
    const float cap = std::min(ball->maxRotationSpeed, topSpeed);
    const float speed = std::clamp(gain * errorArc, -cap, cap) * rightTurnsUp;

    const platform::Input& in = world_.input();
    const Vec2 screen = in.screenSize();
    if (!fingerDown_) {
        PressAt(Vec2(screen.x * 0.5f, screen.y * 0.3f));
        return;
    }
    // The ball's side follows the drag's sign, flipped when the axis is not inverted.
    const float sign = ball->invertInputAxis ? 1.f : -1.f;
    // The ball reads a drag against a 1/60 s frame: a longer frame needs a longer drag.
    const float frame = world_.clock().unscaledDeltaTime;
    const float frames = frame > 0.f ? frame / Gloopa::BallMovement::kReferenceFrame : 1.f;
    const float step = sign * speed / std::max(1.f, ball->inputSensibility) * screen.x * frames;
    Vec2 next = finger_ + Vec2(step, 0);
    if (next.x < 20.f || next.x > screen.x - 20.f) {
        // Out of room: lift the finger and put it down again in the middle.
        ReleaseFinger();
        return;
    }
    DragTo(next);
}

}  // namespace gloopa_app
