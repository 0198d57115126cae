#pragma once
// Base of everything on a stage that can be activated: buttons, groups and
// sequences of buttons, the debris sucker. A latch with one instance event:
// OnTriggerActivated is raised once when the latch closes, and again only
// after Deactivate() has opened it.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa {

class StageTrigger : public platform::Component {
  public:
    /// Raised with the trigger itself when it activates.
    platform::Event<StageTrigger*> OnTriggerActivated;

    bool Activated() const { return activated; }

    /// Opens the latch again: logs "Deactivating button <name>"; raises nothing.
    virtual void Deactivate();

  protected:
    /// Closes the latch and announces it; does nothing while it is closed.
    void ActivateTrigger();

    bool activated = false;
};

}  // namespace Gloopa
