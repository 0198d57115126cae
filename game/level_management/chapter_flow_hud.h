#pragma once
// What the chapter flows' screens show of the flow: the shown level number,
// the chapter progress bars of the tap and win screens (set to the current
// level on start), and the passage to the next level played on the win
// screen's bar, after which the win screen's next button appears.
#include "game/level_management/chapter_flow.h"
#include "platform/core/component.h"

namespace platform {
class TextLabel;
}
namespace Vantrel::ProgressBar {
class ProgressBarController;
}

namespace Gloopa {

class ChapterFlowHud : public platform::Component {
  public:
    /// Labels that show "Level <fake level>".
    std::vector<platform::Ref<platform::TextLabel>> levelLabels;
    platform::Ref<Vantrel::ProgressBar::ProgressBarController> tapBar;
    platform::Ref<Vantrel::ProgressBar::ProgressBarController> winBar;
    /// Held back on a win until the win bar has played its passage.
    platform::Ref<platform::SceneObject> nextButton;

    void Start() override;

  private:
    void ShowWin();
    ChapterFlow::BothSubscriptions winSub_;
};

}  // namespace Gloopa
