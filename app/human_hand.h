#pragma once
// Makes the autoplay bot play like a person: its finger events reach the game
// a reaction delay late, each stage's aim is off by a random amount, and when
// the bot stops a swerve the finger runs on for a few frames (an overshoot).
// Everything random is drawn from the run's seed, so a seed replays exactly.
#include <cstdint>
#include <deque>
#include <random>

#include "platform/core/math.h"
#include "platform/core/subscription.h"

namespace platform {
class Input;
}

namespace gloopa_app {

struct HumanLike {
    float reactionSeconds = 0.18f;   // how late the finger follows the bot's decisions
    float aimNoiseDeg = 6.f;         // spread (sd) of each stage's aim error around the tower
    float overshootSeconds = 0.12f;  // longest run-on of a swerve the bot stops
};

class HumanHand {
  public:
    HumanHand(const HumanLike& how, uint64_t seed);

    void Press(platform::Vec2 p);
    void Drag(platform::Vec2 p);
    void Release(platform::Vec2 p);
    /// Sends the events that are due this frame; call once per frame.
    void Flush(platform::Input& input, float frameSeconds);
    /// The aim error for a stage (drawn anew when the stage changes, after
    /// every release of the finger, at every bounce and a second after the
    /// last draw at the latest: a person looks again).
    float AimOffsetDeg(const void* stage);

  private:
    enum class Kind { Press, Drag, Release };
    struct Pending {
        Kind kind;
        platform::Vec2 p;
        double due;
    };
    void Queue(Kind k, platform::Vec2 p);

    HumanLike how_;
    std::mt19937_64 rng_;
    std::deque<Pending> queue_;
    double now_ = 0;
    double lastDue_ = 0;
    platform::Vec2 lastDrag_{0};
    platform::Vec2 dragVelocity_{0};  // pixels per second of the last drag
    bool dragging_ = false;
    const void* aimStage_ = nullptr;
    float aimOffset_ = 0;
    double aimDrawnAt_ = 0;
    static constexpr double kLookAgainSeconds = 1.0;
    platform::Subscription bounceSub_;
};

}  // namespace gloopa_app
