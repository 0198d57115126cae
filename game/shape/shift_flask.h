#pragma once
// A flask on a stage: the ball touching it takes the flask's shape, and the
// flask is used up.
#include "game/ball/jelly_shape_changer.h"

namespace Gloopa {

class ShiftFlask : public JellyShapeChanger {
  public:
    /// The shape the flask gives.
    JellyShapeType newJellyShape = JellyShapeType::Sphere;

    void OnTriggerEnter(platform::Component* other) override;
};

}  // namespace Gloopa
