#pragma once
// The animation of a cushion: "enter" when the ball comes into its trigger,
// "exit" when it leaves. The stopped bounce itself is the ball's business.
#include "platform/core/component.h"

namespace platform {
class Animator;
}

namespace Gloopa {

class CushionTrigger : public platform::Component {
  public:
    /// On this object or the first child that has one (found on creation).
    platform::Ref<platform::Animator> anim;

    void Awake() override;
    void OnTriggerEnter(platform::Component* other) override;
    void OnTriggerExit(platform::Component* other) override;
};

}  // namespace Gloopa
