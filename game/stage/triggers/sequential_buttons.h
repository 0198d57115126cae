#pragma once
// Buttons that must be activated in list order. A right press moves the
// expected position on; a wrong one resets every member (they can all be
// pressed again) and the sequence starts over from its first member. Each
// press logs "Pressed button <i> and expected is <j>".
#include <vector>

#include "game/stage/instance_links.h"
#include "game/stage/triggers/stage_trigger.h"
#include "platform/core/event.h"

namespace Gloopa {

class SequentialButtons : public StageTrigger {
  public:
    /// The members, in the required order.
    std::vector<platform::Ref<StageTrigger>> buttons;
    /// Position of the member the next right press must come from.
    int nextActivationExpected = 0;

    /// A member was pressed out of order and the sequence starts over.
    static inline platform::Event<> OnWrongPress{"SequentialButtons.OnWrongPress"};

    void ButtonPressed(StageTrigger* trigger);

    void Awake() override;
    void OnDestroy() override { links_.Clear(); }

  private:
    InstanceLinks links_;
};

}  // namespace Gloopa
