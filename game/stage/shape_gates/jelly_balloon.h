#pragma once
// The balloon that hangs over the ball. While a shape door is within reach of
// its probe it shows the shape the door wants and, when the jelly has another
// shape, announces it (the ball pulls a face); when the probe finds nothing it
// hides and announces that the ball has left the area. Both announcements
// repeat for as long as they hold. Hidden while a transport carries the ball.
#include <vector>

#include "game/ball/jelly_shape_type.h"
#include "game/stage/instance_links.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/subscription.h"

namespace platform {
class Collider;
}
namespace Wobbla {
class CollisionWithLayer;
}

namespace Gloopa {

class JellyShaper;

class JellyBalloon : public platform::Component {
  public:
    /// A shape door is in range and the jelly does not have its shape (every physics step).
    static inline platform::Event<> OnIncorrectShape{"JellyBalloon.OnIncorrectShape"};
    /// Nothing is in range of the probe (every frame).
    static inline platform::Event<> OnExitBalloonArea{"JellyBalloon.OnExitBalloonArea"};

    /// Found on start among the balloon's own object and its ancestors.
    platform::Ref<JellyShaper> jellyShaper;
    /// The probe on the balloon's own object.
    platform::Ref<Wobbla::CollisionWithLayer> collisionWithLayer;
    /// The balloon that is shown and hidden.
    platform::Ref<platform::SceneObject> visual;
    /// One icon per shape, shown for the shape the door in range wants.
    std::vector<SlimeShapeObject> slimeShapeBubble;

    /// Probe listener, for each collider in range.
    void Collide(platform::Collider* other);
    void Activate();
    void Deactivate();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ShowVisual(bool on);
    InstanceLinks probeLink_;
    std::vector<platform::Subscription> transportSubs_;
};

}  // namespace Gloopa
