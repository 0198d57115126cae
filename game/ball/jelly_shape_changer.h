#pragma once
// Base of every stage element that asks the ball to take a shape. It never
// touches the ball: it raises OnMustChangeShape and the ball's JellyShaper
// answers.
#include "game/ball/jelly_shape_type.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa {

class JellyShapeChanger : public platform::Component {
  public:
    /// Request to give the ball this shape.
    static inline platform::Event<JellyShapeType> OnMustChangeShape{"JellyShapeChanger.OnMustChangeShape"};

  protected:
    /// Raises OnMustChangeShape(newShape).
    void ChangeJellyShape(JellyShapeType newShape) { OnMustChangeShape.Raise(newShape); }
};

}  // namespace Gloopa
