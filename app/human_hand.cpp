#include "app/human_hand.h"

#include <algorithm>
#include <cmath>

#include "game/ball/ball_movement.h"
#include "platform/core/input.h"

namespace gloopa_app {

HumanHand::HumanHand(const HumanLike& how, uint64_t seed) : how_(how), rng_(seed ^ 0x5DEECE66DULL) {
    bounceSub_ =
        Gloopa::BallMovement::OnBallBounce.Subscribe(this, [this](platform::Vec3) { aimStage_ = nullptr; });
}

void HumanHand::Queue(Kind k, platform::Vec2 p) {
    // Events keep their order even when an overshoot pushed one later.
    const double due = std::max(now_ + how_.reactionSeconds, lastDue_);
    lastDue_ = due;
    queue_.push_back({k, p, due});
}

void HumanHand::Press(platform::Vec2 p) {
    dragging_ = false;
    lastDrag_ = p;
    dragVelocity_ = platform::Vec2(0);
    Queue(Kind::Press, p);
}

void HumanHand::Drag(platform::Vec2 p) {
    dragVelocity_ = (p - lastDrag_) * 60.f;
    lastDrag_ = p;
    dragging_ = true;
    Queue(Kind::Drag, p);
}

void HumanHand::Release(platform::Vec2 p) {
    if (dragging_ && how_.overshootSeconds > 0 && std::hypot(dragVelocity_.x, dragVelocity_.y) > 1.f) {
        // The finger runs on in the direction it was going, slowing down.
        std::uniform_real_distribution<float> d(0.f, how_.overshootSeconds);
        const float run = d(rng_);
        const int frames = static_cast<int>(run * 60.f);
        platform::Vec2 at = p;
        for (int i = 0; i < frames; ++i) {
            const float fade = 1.f - static_cast<float>(i) / std::max(1, frames);
            at += dragVelocity_ * (fade / 60.f);
            const double due = std::max(now_ + how_.reactionSeconds, lastDue_) + 1.0 / 60.0;
            lastDue_ = due;
            queue_.push_back({Kind::Drag, at, due});
        }
        p = at;
    }
    dragging_ = false;
    dragVelocity_ = platform::Vec2(0);
    // A person looks again after each swerve: the next aim has its own error.
    aimStage_ = nullptr;
    Queue(Kind::Release, p);
}

void HumanHand::Flush(platform::Input& input, float frameSeconds) {
    // A real finger sends one press or release a frame (both in one frame
    // would be no tap at all); drags that fall due together collapse into the
    // latest position.
    bool dragged = false;
    platform::Vec2 dragTo{0};
    while (!queue_.empty() && queue_.front().due <= now_ + 1e-9) {
        const Pending e = queue_.front();
        if (e.kind == Kind::Drag) {
            dragged = true;
            dragTo = e.p;
            queue_.pop_front();
            continue;
        }
        if (dragged) break;  // the press or release goes next frame
        queue_.pop_front();
        if (e.kind == Kind::Press) input.Press(e.p);
        if (e.kind == Kind::Release) input.Release(e.p);
        break;
    }
    if (dragged) input.Drag(dragTo);
    now_ += frameSeconds;
}

float HumanHand::AimOffsetDeg(const void* stage) {
    // Nor does a person keep a wrong aim for long when nothing happens (a
    // ball resting against a wall bounces no more): a second on, they look again.
    if (stage != aimStage_ || now_ - aimDrawnAt_ >= kLookAgainSeconds) {
        aimStage_ = stage;
        aimDrawnAt_ = now_;
        std::normal_distribution<float> d(0.f, how_.aimNoiseDeg);
        aimOffset_ = how_.aimNoiseDeg > 0 ? d(rng_) : 0.f;
    }
    return aimOffset_;
}

}  // namespace gloopa_app
