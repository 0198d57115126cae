#pragma once
// The trigger at a machine tube's mouth: the ball touching it in the tube's
// enter shape starts the tube's passage from here.
#include "platform/core/component.h"

namespace Gloopa {

class JellyMachineTube;

class JellyMachineTubeEnter : public platform::Component {
  public:
    /// The tube on this object or the nearest parent that has one, looked up on creation.
    platform::Ref<JellyMachineTube> tube;

    void Awake() override;
    void OnTriggerEnter(platform::Component* other) override;
};

}  // namespace Gloopa
