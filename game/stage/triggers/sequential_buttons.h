#pragma once
// Buttons that must be activated in list order. A right press moves the
// expected position on; a wrong one resets every member (they can all be
// pressed again) and the sequence starts over from its first member, flashing
// every member red for a moment and raising OnWrongPress (for the buzz). Each
// press logs "Pressed button <i> and expected is <j>".
#include <vector>

#include "game/stage/instance_links.h"
#include "game/stage/triggers/stage_trigger.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace platform {
class Renderer;
}

namespace Gloopa {

class SequentialButtons : public StageTrigger {
  public:
    /// The members, in the required order.
    std::vector<platform::Ref<StageTrigger>> buttons;
    /// Position of the member the next right press must come from.
    int nextActivationExpected = 0;
    /// The red flash of a wrong press: its colour and seconds.
    platform::Color wrongPressColor{1.f, 0.16f, 0.16f, 1.f};
    float wrongPressFlashTime = 0.45f;

    /// A member was pressed out of order and the sequence starts over.
    static inline platform::Event<> OnWrongPress{"SequentialButtons.OnWrongPress"};

    void ButtonPressed(StageTrigger* trigger);

    void Awake() override;
    void OnDestroy() override { links_.Clear(); }
    void OnDisable() override { RestoreColors(); }

  private:
    platform::Routine FlashWrong();
    void RestoreColors();
    InstanceLinks links_;
    struct Tint {
        platform::Ref<platform::Renderer> renderer;
        platform::Color color;
    };
    int flashes_ = 0;            // a new flash takes over from a running one
    std::vector<Tint> flashed_;  // the members' renderers while a flash runs, with their own colours
};

}  // namespace Gloopa
