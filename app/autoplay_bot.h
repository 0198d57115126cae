#pragma once
// The --autoplay player. It plays through input only, like a finger would:
// it taps the start, next and retry buttons at their screen rects, and while
// the ball can be steered it drags sideways to bring the ball around the tower
// to where the current stage wants it, taking the shorter way round: first to
// each of the stage's `autoplayWaypoints` in turn, holding there until that
// waypoint's goal holds (a button pressed, a flask taken, debris collected or
// delivered, a floor broken, a number of bounces), then to the way down
// (`autoplayHoleAngle`), where it lets go so the ball drops through. It reads
// the scene to know when a goal holds, but never moves the ball or changes
// the scene in any other way than a finger would.
#include <cstddef>
#include <memory>
#include <string>

#include "app/human_hand.h"
#include "platform/core/math.h"
#include "platform/core/subscription.h"

namespace platform {
class World;
class Button;
}  // namespace platform

namespace Gloopa {
class Stage;
struct AutoplayWaypoint;
}  // namespace Gloopa

namespace gloopa_app {

class AutoplayBot {
  public:
    explicit AutoplayBot(platform::World& world);
    /// Whether a waypoint's goal holds now, given the bounces counted at it.
    static bool GoalReached(const Gloopa::AutoplayWaypoint& w, int bouncesThere);
    /// Queues this frame's input; call before each world frame.
    void BeforeFrame();
    /// Plays like a person from now on (null: exactly again).
    void SetHumanHand(std::unique_ptr<HumanHand> hand) { hand_ = std::move(hand); }

    /// Arc error (world units) under which the ball counts as over the hole.
    float tolerance = 0.12f;
    /// Swerve speed per unit of arc error (1/s).
    float gain = 5.f;
    /// Fastest swerve the bot asks for (units/s): what its gain and
    /// tolerances were tuned at, below the ball's own cap, so a level's
    /// difficulty for the bot does not follow the player's steering tune.
    float topSpeed = 15.f;
    /// Frames a button must have been pressable before the bot taps it, like a
    /// player's reaction (also leaves the screens on view for screenshots).
    int reactionFrames = 36;
    /// --shop: before the first level starts, open the skin shop, buy and wear
    /// the cheapest skin the balance pays for (if any), and go back.
    bool shop = false;
    /// --gift: before the first level starts (and before the shop visit),
    /// open the daily gift and claim it if one waits today.
    bool gift = false;

  private:
    void Decide();
    bool TapButtons();
    /// What a button tap did this frame: the button is not there to tap, it is
    /// on view but the reaction time runs (the bot may steer meanwhile), or the
    /// finger went down or up for it (the frame's input is taken).
    enum class Tap { NotThere, Waiting, Took };
    /// Taps `b` once it has been on view for `reactionFrames`.
    Tap TryTap(platform::Button* b);
    /// The shop visit of --shop (autoplay_shopping.cpp): NotThere once there is
    /// nothing (more) to do in the shop.
    Tap Shop();
    /// The daily-gift visit of --gift (autoplay_gift.cpp): NotThere once there
    /// is nothing (more) to do there.
    Tap Gift();
    void Steer();
    /// Heading the ball should go to on `stage` now.
    float TargetAngle(const Gloopa::Stage* stage);
    void CountBounce();
    void PressAt(platform::Vec2 p);
    void ReleaseFinger();
    void DragTo(platform::Vec2 p);

    platform::World& world_;
    bool fingerDown_ = false;
    platform::Vec2 finger_{0};
    int tapReleaseIn_ = -1;  // frames until a button tap is released; -1 none
    int buttonCooldown_ = 0;
    bool shopDone_ = false;
    std::string shopTarget_;  // the skin the shop visit is for; "-": none
    int shopBuyTaps_ = 0;
    bool giftDone_ = false;
    int giftClaimTaps_ = 0;
    const platform::Button* seenButton_ = nullptr;  // the button being waited on
    int seenFor_ = 0;                               // frames it has been pressable
    const Gloopa::Stage* stage_ = nullptr;          // the stage the waypoints below belong to
    size_t waypoint_ = 0;                           // the waypoint being worked on
    int bouncesThere_ = 0;                          // bounces and landings at it
    float lastBounceAt_ = -1.f;                     // game time of the last one counted
    bool atTarget_ = false;                         // the ball is over the current target
    platform::Subscription bounceSub_, landingSub_;
    std::unique_ptr<HumanHand> hand_;  // set: the finger's events go through it
};

}  // namespace gloopa_app
