#pragma once
// Root of a UI tree. A screen-space canvas covers the screen: its rect is the
// screen divided by the scale factor, so children are laid out in reference
// pixels whatever the window size. The scale follows the usual canvas scaler
// rule "match width or height": scale = 2^lerp(log2(w / refW), log2(h / refH),
// matchWidthOrHeight). A world-space canvas lies in its object's plane (x right,
// y up), one canvas unit per world unit times the object's scale; its size is
// its RectTransform's sizeDelta.
#include <string>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"

namespace platform {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
GLOOPA_ENUM(RenderMode, "ScreenSpaceOverlay", "WorldSpace")

class Canvas final : public Component {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Vec2 referenceResolution{540, 960};
    float matchWidthOrHeight = 0.5f;
    /// Higher orders are drawn later (on top) and get touches first.
    int sortingOrder = 0;
    /// Camera object for world-space canvases (kept for scenes; drawing uses
    /// the main camera).
    Ref<SceneObject> worldCamera;

    /// Scale factor for the current screen size.
    float scaleFactor() const;
    /// Size of the canvas in canvas units.
    Vec2 size() const;

    void Awake() override;
};

}  // namespace platform
