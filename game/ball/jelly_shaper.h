#pragma once
// The component on the ball that owns its current shape. It listens to
// JellyShapeChanger.OnMustChangeShape, switches the shape visuals (one
// BallVisuals per shape) and announces every (re)applied shape with
// OnSlimeShapeUpdate. Keys 1, 2, 3 of the main row pick a shape directly.
#include <vector>

#include "game/ball/jelly_shape_type.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/subscription.h"

namespace Gloopa {

class JellyShaper : public platform::Component {
  public:
    /// One entry per shape, in authored order.
    std::vector<SlimeShapeObject> slimeShapeObjects;
    JellyShapeType currentShape = JellyShapeType::Sphere;

    /// Raised after every shape update with the current shape, also when the
    /// shape did not change.
    static inline platform::Event<JellyShapeType> OnSlimeShapeUpdate{"JellyShaper.OnSlimeShapeUpdate"};

    const std::vector<SlimeShapeObject>& SlimeShapeObjects() const { return slimeShapeObjects; }
    JellyShapeType CurrentShape() const { return currentShape; }

    /// Sets the shape and applies it (bound to OnMustChangeShape).
    void ChangeShape(JellyShapeType slimeShape);
    /// A uniformly drawn shape (may be the current one), applied.
    void ChangeShapeRandom();
    /// Sphere → Box → Pyramid → Sphere, applied.
    void ChangeShapeSequence();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void UpdateShape();
    platform::Subscription sub_;
};

}  // namespace Gloopa
