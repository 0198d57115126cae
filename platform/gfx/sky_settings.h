#pragma once
// The sky: a vertical gradient behind everything (top, horizon, bottom). A
// level carries one; when several are enabled the one enabled last wins, so
// a freshly loaded level's sky replaces the previous one.
#include "platform/core/component.h"

namespace platform {

class SkySettings : public Component {
  public:
    Color topColor{0.36f, 0.62f, 0.98f, 1};
    Color horizonColor{0.78f, 0.90f, 1.f, 1};
    Color bottomColor{0.98f, 0.85f, 0.93f, 1};
    /// Height of the blend band, as the sine of the elevation angle: looking
    /// this far above (below) the horizon shows the pure top (bottom) colour.
    float gradientHeight = 0.4f;
    /// Distant objects fade towards the horizon colour between these distances
    /// from the camera (fogEnd <= fogStart: no fog).
    float fogStart = 30.f;
    float fogEnd = 140.f;

    /// The sky that is drawn, or null (the camera's background colour is used).
    static SkySettings* Current(const World& world);
    /// Colour of the sky in a world direction (used for ambient light and fog too).
    Color Sample(const Vec3& direction) const;

    uint64_t enableStamp() const { return enableStamp_; }
    void OnEnable() override;

  private:
    uint64_t enableStamp_ = 0;
};

}  // namespace platform
