#pragma once
// A pipe whose flame switches on and off every timeToActivate seconds. Whether
// it starts lit is the flame's own active state at load.
#include "platform/core/component.h"

namespace Gloopa {

class FirePipe : public platform::Component {
  public:
    /// The flame (with its spike collider), switched on and off.
    platform::Ref<platform::SceneObject> fire;
    /// Seconds between two switches; 0 or less flips every frame.
    float timeToActivate = 3.f;
    /// Seconds left until the next switch.
    float timer = 0.f;

    void Start() override;
    void Update() override;
};

}  // namespace Gloopa
