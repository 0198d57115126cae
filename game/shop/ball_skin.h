#pragma once
// Dresses the ball in the equipped skin: the jelly colours of all three
// shapes, their death colours, the face (eye shape and colours, a mouth) and
// the trail. It sits on the ball, so every level and both chapter flows show
// the skin, and it dresses the ball again when the shop changes the skin.
#include "platform/core/component.h"
#include "platform/core/subscription.h"

namespace Gloopa::Shop {

struct Skin;

class BallSkin : public platform::Component {
  public:
    void Awake() override;
    void OnDestroy() override;

    /// Dresses the ball (this object and everything below it) in `skin`.
    void Apply(const Skin& skin);
    /// Id of the skin worn now.
    const std::string& wornId() const { return wornId_; }

  private:
    void ApplyFace(platform::SceneObject* face, const Skin& skin);
    platform::Subscription equippedSub_;
    std::string wornId_;
};

}  // namespace Gloopa::Shop
