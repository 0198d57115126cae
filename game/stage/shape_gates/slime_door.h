#pragma once
// A gate that only a jelly of one shape may pass. It follows the jelly's shape
// from its start on: the matching shape opens it (bool "Open" on its
// animation, which moves its lid out of the hole), any other closes it. The
// balloon on the ball reads which shape it wants; the hatch and wall-hole
// transitions read it too, and a wall hole clears `Active` while it passes the
// ball through.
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
    /// Switched on by the door, on opening and closing alike.
    platform::Ref<platform::SceneObject> openedVFX;
    /// Bool parameter "Open".
    platform::Ref<platform::Animator> anim;

    JellyShapeType ShapeToEnter() const { return shapeToEnter; }
    /// The door accepts a passage now.
    bool Active() const { return active; }
    void SetActive(bool v) { active = v; }
    /// Whether the door was last told to open (the state of its "Open" bool).
    bool IsOpen() const { return open_; }

    void HandleSlimeShapeUpdated(JellyShapeType shape);

    void Awake() override;

  private:
    void Open();
    void Close();
    bool active = true;
    bool open_ = false;
    platform::Subscription shapeSub_;
};

}  // namespace Gloopa
