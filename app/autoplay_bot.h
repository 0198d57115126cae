#pragma once
// The --autoplay player. It plays through input only, like a finger would:
// it taps the start, next and retry buttons at their screen rects, and while
// the ball can be steered it drags sideways to bring the ball around the tower
// to the current stage's way down (the heading each stage carries as
// `autoplayHoleAngle`), taking the shorter way round, then lets go so the ball
// drops through. It never touches the ball or the scene in any other way.
#include "platform/core/math.h"

namespace platform {
class World;
class Button;
}  // namespace platform

namespace gloopa_app {

class AutoplayBot {
  public:
    explicit AutoplayBot(platform::World& world);
    /// Queues this frame's input; call before each world frame.
    void BeforeFrame();

    /// Arc error (world units) under which the ball counts as over the hole.
    float tolerance = 0.12f;
    /// Swerve speed per unit of arc error (1/s).
    float gain = 5.f;
    /// Frames a button must have been pressable before the bot taps it, like a
    /// player's reaction (also leaves the screens on view for screenshots).
    int reactionFrames = 36;

  private:
    bool TapButtons();
    void Steer();
    void PressAt(platform::Vec2 p);
    void ReleaseFinger();

    platform::World& world_;
    bool fingerDown_ = false;
    platform::Vec2 finger_{0};
    int tapReleaseIn_ = -1;  // frames until a button tap is released; -1 none
    int buttonCooldown_ = 0;
    const platform::Button* seenButton_ = nullptr;  // the button being waited on
    int seenFor_ = 0;                               // frames it has been pressable
};

}  // namespace gloopa_app
