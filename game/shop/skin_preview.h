#pragma once
// A drawn jelly wearing a skin, for the shop: body in the skin's colours with
// a rim highlight, the face's eyes and mouth, and (while bouncing) a few trail
// blobs. The big preview bounces with squash and stretch; the cards' icons sit
// still. Built in code under its own object; it runs on unscaled time.
#include "game/shop/skin.h"
#include "platform/core/component.h"

namespace platform {
class Image;
class RectTransform;
}  // namespace platform

namespace Gloopa::Shop {

class SkinPreview : public platform::Component {
  public:
    /// Builds the drawing inside this object's rect (`size` canvas units across).
    void Build(float size, bool bouncing);
    void Show(const Skin& skin);

    void Update() override;

  private:
    void Pose(float lift, float squash);
    float size_ = 100.f;
    bool bouncing_ = false;
    float phase_ = 0.f;
    MouthStyle mouth_ = MouthStyle::None;
    EyeStyle eyes_ = EyeStyle::Round;
    platform::Ref<platform::RectTransform> shadow_, body_, rim_, eyeL_, eyeR_, pupilL_, pupilR_, mouthRt_,
        tongue_;
    platform::Ref<platform::RectTransform> trail_[3];
};

}  // namespace Gloopa::Shop
