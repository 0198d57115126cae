#pragma once
// Tells the player a fire pipe is about to light: for the last warmUpTime
// seconds before its flame comes on, the pipe's warm-up object (embers and a
// glowing mouth) is shown; it goes out when the flame does.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

namespace Gloopa {

class FirePipe;

class FireWarmUp : public platform::Component {
  public:
    /// The pipe watched; this object's own FirePipe when not set.
    platform::Ref<FirePipe> pipe;
    platform::Ref<platform::SceneObject> warmUp;
    float warmUpTime = 0.9f;

    /// A pipe starts warming up, at the warm-up object's position.
    static inline platform::Event<platform::Vec3> OnWarmUpStarted{"FireWarmUp.OnWarmUpStarted"};

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace Gloopa
