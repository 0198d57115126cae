#pragma once
// Base of the chapter flow's screens: a screen shows or hides by switching
// every direct child of its object on or off; its own object stays as it is.
// Space and Enter press the main button of a screen that is up (the tap, next
// and retry), as they do in the main flow.
#include "platform/core/component.h"

namespace Gloopa {

class ScreenUI : public platform::Component {
  public:
    virtual void Hide();
    virtual void Show();
    /// Some direct child is on: the screen is up.
    bool IsShown() const;

  protected:
    /// Space or Enter went down this frame: the keys of a screen's main
    /// button, as in the main flow.
    bool MainKeyDown() const;

  private:
    void SetChildrenActive(bool on);
};

}  // namespace Gloopa
