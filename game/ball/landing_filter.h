#pragma once
// One landing, however many colliders it touches: a ball coming down on the
// seam of two tiles (or on a tile and a floor) gets a bounce from each within
// a step or two. A bounce within `window` seconds of the last one it let
// through belongs to the same landing. Whatever should happen once per
// landing (its sound, its puff, the bot's count) asks its own filter.
namespace Gloopa {

class LandingFilter {
  public:
    /// Well under the shortest hop the ball makes (about half a second).
    static constexpr float kSameLanding = 0.1f;

    explicit LandingFilter(float window = kSameLanding) : window_(window) {}
    /// True for the first bounce of a landing at game time `now`.
    bool NewLanding(double now) {
        if (counted_ && now - last_ < window_ && now >= last_) return false;
        counted_ = true;
        last_ = now;
        return true;
    }
    void Reset() { counted_ = false; }

  private:
    float window_;
    double last_ = 0;
    bool counted_ = false;
};

}  // namespace Gloopa
