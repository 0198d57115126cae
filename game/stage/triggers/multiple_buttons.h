#pragma once
// Groups of buttons that activate once every member has been activated, in
// any order. A member listed twice counts twice. The count never goes down.
#include <vector>

#include "game/stage/instance_links.h"
#include "game/stage/triggers/button.h"

namespace Gloopa {

/// The shared behaviour of the two groups, over the member type.
template <class Member>
class ButtonGroup : public StageTrigger {
  public:
    std::vector<platform::Ref<Member>> buttons;
    /// Member activations counted so far.
    int pressedCount = 0;

    void ButtonPressed(StageTrigger*) {
        ++pressedCount;
        if (pressedCount >= static_cast<int>(buttons.size())) ActivateTrigger();
    }

    void Awake() override;
    void OnDestroy() override { links_.Clear(); }

  private:
    InstanceLinks links_;
};

class MultipleButtons : public ButtonGroup<Button> {};
class MultipleMultiActivationButton : public ButtonGroup<MultiActivationButton> {};

}  // namespace Gloopa
