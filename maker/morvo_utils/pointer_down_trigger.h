#pragma once
// Runs an inspector event when a touch or the left mouse button goes down on
// this UI element (its own graphic or one of its children's, whichever is
// topmost under the pointer). Buttons click on release; this is for things
// that must react to the press itself, such as the drag handle of a panel.
#include "platform/core/component.h"
#include "platform/core/inspector_event.h"

namespace MorvoUtils {

class PointerDownTrigger : public platform::Component {
  public:
    platform::InspectorEvent onPointerDown;

    void Update() override;
};

}  // namespace MorvoUtils
