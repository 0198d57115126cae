#pragma once
// A coloured shape in its rect, drawn procedurally (no texture files): a plain
// or rounded rectangle, a circle, a coin, a pointing hand, a star or a banner
// ribbon. fillAmount cuts it horizontally (from the left), vertically (from the
// bottom) or radially (clockwise from the top), for meters and timers.
#include "platform/core/component.h"
#include "platform/core/enum_names.h"

namespace platform {

enum class ImageSprite { None, Rounded, Circle, Coin, Hand, Star, Banner };
GLOOPA_ENUM(ImageSprite, "none", "rounded", "circle", "coin", "hand", "star", "banner")

enum class FillMethod { None, Horizontal, Vertical, Radial };
GLOOPA_ENUM(FillMethod, "None", "Horizontal", "Vertical", "Radial")

class Image final : public Component {
  public:
    Color color{1, 1, 1, 1};
    ImageSprite sprite = ImageSprite::None;
    float fillAmount = 1.f;  // 0..1, clamped when drawn
    FillMethod fillMethod = FillMethod::None;
    /// Whether touches stop at this image (and go to a button on it or above).
    bool raycastTarget = true;
    /// Corner radius of "rounded", as a fraction of the shorter side (0..0.5).
    float cornerRadius = 0.25f;

    /// Fill amount as drawn: clamped to 0..1.
    float visibleFill() const { return math::Clamp01(fillAmount); }
};

}  // namespace platform
