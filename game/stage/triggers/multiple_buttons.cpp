/*
 * Links a group to its members' activation events on creation, so that each activation reaches
 * ButtonPressed and adds to the group's count.
 */
#include "game/stage/triggers/multiple_buttons.h"

#include "game/stage/authoring_warning.h"
#include "platform/core/reflect.h"

namespace Gloopa {

GLOOPA_COMPONENT(MultipleButtons, "MultipleButtons") {
    t.Base("StageTrigger");
    using Members = std::vector<platform::Ref<Button>>;
    // The address of an inherited member points into ButtonGroup<Button>; the cast makes it a
    // member pointer of MultipleButtons, the type registered here.
    t.Field("buttons", static_cast<Members MultipleButtons::*>(&MultipleButtons::buttons));
}

GLOOPA_COMPONENT(MultipleMultiActivationButton, "MultipleMultiActivationButton") {
    t.Base("StageTrigger");
    using Members = std::vector<platform::Ref<MultiActivationButton>>;
    t.Field("buttons",
            static_cast<Members MultipleMultiActivationButton::*>(&MultipleMultiActivationButton::buttons));
}

template <class Member>
void ButtonGroup<Member>::Awake() {
    if (buttons.empty()) WarnAuthoring(this, "lists no buttons; it never activates");
    // An empty entry gets no link but still counts in buttons.size(): three entries with one empty
    // still need three activations.
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (Member* b = buttons[i].Get())
            links_.Add(b, b->OnTriggerActivated, this, &ButtonGroup::ButtonPressed);
        else
            WarnAuthoring(this, "entry " + std::to_string(i) + " of buttons is empty; it never activates");
    }
}

// Awake is defined in this source file, so each member type in use needs its own instantiation
// here.
template class ButtonGroup<Button>;
template class ButtonGroup<MultiActivationButton>;

}  // namespace Gloopa
