#pragma once
// Lose screen of the chapter flows: comes up when the level is lost; its retry
// button announces OnRetryButton and reloads the level.
#include "game/level_management/chapter_flow.h"
#include "game/template_screens/screen_ui.h"
#include "platform/core/event.h"

namespace Gloopa {

class LoseScreen : public ScreenUI {
  public:
    static inline platform::Event<> OnRetryButton{"LoseScreen.OnRetryButton"};

    /// Announces OnRetryButton, then reloads the level being played.
    void ResetLevel();

    void Awake() override;

  private:
    ChapterFlow::BothSubscriptions loseSub_;
};

}  // namespace Gloopa
