#pragma once
// Base of the chapter flow's screens: a screen shows or hides by switching
// every direct child of its object on or off; its own object stays as it is.
// Space and Enter press the screen's main button (its first button that is up
// and can be pressed: the tap, next or retry), as they do in the main flow; a
// button held back (the next button during the progress bar) is not pressed.
#include "platform/core/component.h"

namespace platform {
class Button;
}

namespace Gloopa {

class ScreenUI : public platform::Component {
  public:
    virtual void Hide();
    virtual void Show();
    /// Some direct child is on: the screen is up.
    bool IsShown() const;
    /// The first button under the screen that is up and can be pressed.
    platform::Button* MainButton() const;

    void Update() override;

  private:
    void SetChildrenActive(bool on);
};

}  // namespace Gloopa
