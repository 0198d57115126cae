#pragma once
// Win screen of the chapter flows: comes up when the level is won; its next
// button announces OnNextButton and advances the flow.
#include "game/level_management/chapter_flow.h"
#include "game/template_screens/screen_ui.h"
#include "platform/core/event.h"

namespace Gloopa {

class WinScreen : public ScreenUI {
  public:
    static inline platform::Event<> OnNextButton{"WinScreen.OnNextButton"};

    /// Announces OnNextButton, then loads the flow's next level.
    void LoadNextLevel();

    void Awake() override;

  private:
    ChapterFlow::BothSubscriptions winSub_;
};

}  // namespace Gloopa
