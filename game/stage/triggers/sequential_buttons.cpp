/*
 * Links every listed trigger to ButtonPressed on creation, then compares the list position of each
 * press with nextActivationExpected. With three members, presses 0, 1, 2 move it to 3, which
 * equals the list size and activates the sequence.
 */
#include "game/stage/triggers/sequential_buttons.h"

#include "game/stage/authoring_warning.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace Gloopa {

GLOOPA_COMPONENT(SequentialButtons, "SequentialButtons") {
    t.Base("StageTrigger");
    t.Field("buttons", &SequentialButtons::buttons);
}

void SequentialButtons::Awake() {
    if (buttons.empty()) WarnAuthoring(this, "lists no buttons; it never activates");
    // An empty entry keeps its position, and no linked press can match it, so the sequence cannot
    // get past it.
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (StageTrigger* b = buttons[i].Get())
            links_.Add(b, b->OnTriggerActivated, this, &SequentialButtons::ButtonPressed);
        else
            WarnAuthoring(this, "entry " + std::to_string(i) + " of buttons is empty; it never activates");
    }
}

void SequentialButtons::ButtonPressed(StageTrigger* trigger) {
    // Stays -1 for a trigger that is not listed; the expected position is never negative, so such
    // a press counts as wrong.
    int i = -1;
    for (size_t k = 0; k < buttons.size(); ++k)
        if (buttons[k].Get() == trigger) {
            i = static_cast<int>(k);
            break;
        }
    platform::Log::Info("Pressed button " + std::to_string(i) + " and expected is " +
                        std::to_string(nextActivationExpected));
    if (i == nextActivationExpected) {
        nextActivationExpected = i + 1;
        if (nextActivationExpected >= static_cast<int>(buttons.size())) ActivateTrigger();
        return;
    }
    // A wrong press: every member, pressed or not, can be pressed again.
    nextActivationExpected = 0;
    // A pressed member's latch is closed and would raise nothing on another press, so it has to be
    // opened here.
    for (const platform::Ref<StageTrigger>& b : buttons)
        if (StageTrigger* t = b.Get()) t->Deactivate();
    OnWrongPress.Raise();
}

}  // namespace Gloopa
