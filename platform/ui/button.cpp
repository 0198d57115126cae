/*
 * Ties a button's clicks to its own state and to the canvas groups around it. Click asks
 * IsInteractable first, so a call from code obeys the same limits as the button's look.
 */
#include "platform/ui/button.h"

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_system.h"

namespace platform {

GLOOPA_COMPONENT(Button, "Button") {
    t.Field("interactable", &Button::interactable);
    t.Field("onClick", &Button::onClick);
    t.Field("pressedTint", &Button::pressedTint);
    t.Field("disabledTint", &Button::disabledTint);
    t.Method("Click", &Button::Click);
}

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && ui::GroupInteractable(transform());
}

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

// A button in a scene without a Canvas still gets its touches.
void Button::Awake() {
    if (World* w = world()) w->System<UiSystem>();
}

// Without this, a button disabled while held would still read as pressed once enabled again.
void Button::OnDisable() { pressed_ = false; }

}  // namespace platform
