#pragma once
// A volume that raises an authored inspector event every time the ball enters it.
#include "platform/core/component.h"
#include "platform/core/inspector_event.h"

namespace Gloopa {

class EventTrigger : public platform::Component {
  public:
    platform::InspectorEvent OnPlayerEnterTrigger;

    void OnTriggerEnter(platform::Component* other) override;
};

}  // namespace Gloopa
