#pragma once
// Base of the chapter flow's screens: a screen shows or hides by switching
// every direct child of its object on or off; its own object stays as it is.
#include "platform/core/component.h"

namespace Gloopa {

class ScreenUI : public platform::Component {
  public:
    virtual void Hide();
    virtual void Show();

  private:
    void SetChildrenActive(bool on);
};

}  // namespace Gloopa
