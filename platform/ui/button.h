#pragma once
// A pressable UI element. A press and a release inside the same button (its
// topmost touchable graphic, or its own rect) clicks it: onClick runs its
// scene-file calls, then the listeners code added. The UiSystem dispatches the
// touches; Click() does the same from code and tools.
#include "platform/core/component.h"
#include "platform/core/inspector_event.h"

namespace platform {

class Button final : public Component {
  public:
    bool interactable = true;
    InspectorEvent onClick;
    /// Colour multiplier of the button's Image while held down.
    Color pressedTint{0.82f, 0.82f, 0.82f, 1.f};
    /// Colour multiplier of the button's Image while not interactable.
    Color disabledTint{0.7f, 0.7f, 0.7f, 0.6f};

    /// Interactable itself and under groups that allow it, enabled and active.
    bool IsInteractable() const;
    /// Held down by the current touch (for the pressed look).
    bool isPressed() const { return pressed_; }
    /// Runs onClick if the button is interactable.
    void Click();

    void OnDisable() override;
    void Awake() override;

  private:
    friend class UiSystem;
    bool pressed_ = false;
};

}  // namespace platform
