#pragma once
// Overlay of the chapter flow that waits for a tap before play. It comes up
// waiting when created; the tap (a press on `tapButton`, which covers the
// screen) announces OnTapped and hides the overlay. Later taps do nothing
// until it is shown again.
#include "game/template_screens/screen_ui.h"
#include "platform/core/event.h"

namespace platform {
class Button;
}

namespace Gloopa {

class TapToPlay : public ScreenUI {
  public:
    static inline platform::Event<> OnTapped{"TapToPlay.OnTapped"};

    bool waitingForTap = false;
    /// The press that counts as the tap.
    platform::Ref<platform::Button> tapButton;

    void Show() override;
    void Hide() override;

    void Awake() override;
    void OnDestroy() override;

  private:
    friend struct TapToPlayTestAccess;
    void HandleTap();
};

}  // namespace Gloopa
