#pragma once
// A door that opens when its trigger activates: it sets "open" on its
// animation (which moves its blocking collider out of the way) and switches
// its opened effect on. A trigger that is reset and activated again opens it
// again. A door without trigger never opens.
#include "game/stage/instance_links.h"
#include "game/stage/triggers/stage_trigger.h"

namespace platform {
class Animator;
}

namespace Gloopa {

class Door : public platform::Component {
  public:
    platform::Ref<StageTrigger> openTrigger;
    platform::Ref<platform::SceneObject> openedVFX;
    /// The door's own animator, else the first one among its children (found on creation).
    platform::Ref<platform::Animator> anim;
    /// Times the door has been opened (read by tools and the autoplay bot).
    int timesOpened = 0;

    void Open(StageTrigger* trigger);

    void Awake() override;
    void OnDestroy() override { links_.Clear(); }

  private:
    InstanceLinks links_;
};

}  // namespace Gloopa
