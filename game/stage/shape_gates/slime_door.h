#pragma once
// A gate in a floor or a wall with a hole of one shape. It opens whenever the
// jelly takes that shape and closes when it takes another; the passage itself
// belongs to the hatch or wall-hole transition on the gate, which asks the
// door for its shape and (wall holes) whether it is free.
#include "game/ball/jelly_shape_type.h"
#include "platform/core/component.h"
#include "platform/core/subscription.h"

namespace platform {
class Animator;
}

namespace Gloopa {

class SlimeDoor : public platform::Component {
  public:
    /// The shape the door lets through.
    JellyShapeType shapeToEnter = JellyShapeType::Sphere;
    /// Effect object switched on by the door (optional).
    platform::Ref<platform::SceneObject> openedVFX;
    /// The door's animation, bool "Open" (optional).
    platform::Ref<platform::Animator> anim;
    /// The door accepts a passage now.
    bool active = true;

    JellyShapeType ShapeToEnter() const { return shapeToEnter; }
    bool Active() const { return active; }
    void SetActive(bool v) { active = v; }

    /// Opens on the door's own shape, closes on any other; runs on every announcement.
    void HandleSlimeShapeUpdated(JellyShapeType shape);

    void Awake() override;

  private:
    void SetOpen(bool open);
    platform::Subscription shapeSub_;
};

}  // namespace Gloopa
