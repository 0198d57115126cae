#pragma once
// The chapter progress bar: one icon per level of the chapter over a fill
// bar. Levels before the current one show completed, the current one current,
// later ones normal; each icon can carry its level's shown number; the fill
// reaches the current icon. AnimateNextLevel plays the passage to the next
// level (current icon completed, the fill growing to the next icon, which
// becomes current), or, from the chapter's last level, starts the bar over for
// the next chapter. Driven by the owner of the screen it sits on.
//
// Callers keep a chapter between 2 levels and the number of icons, and pass
// 0-based, non-negative chapter-level indices.
#include <functional>
#include <vector>

#include "maker/vantrel/progress_bar/progression_icon.h"
#include "platform/core/component.h"
#include "platform/ui/image.h"

namespace platform {
class HorizontalLayoutGroup;
}

namespace Vantrel::ProgressBar {

class ProgressBarController : public platform::Component {
  public:
    using ProgressionIcon = ProgressIcon::ProgressionIcon;

    bool showIconsLabel = true;
    /// Picture given to every used icon by Setup; None keeps the icons' own.
    platform::ImageSprite defaultIcon = platform::ImageSprite::None;
    /// Left to right; may hold more icons than a chapter has levels.
    std::vector<platform::Ref<ProgressionIcon>> progressionIcons;
    platform::Ref<platform::HorizontalLayoutGroup> horizontalLayout;
    platform::Ref<platform::Image> fill;
    /// Seconds of the fill animation.
    float animationDuration = 0.5f;
    int levelsAmount = 0;
    /// Number shown by icon 0; icon i shows firstLabelIcon + i.
    int firstLabelIcon = 0;
    /// Raised at the end of every AnimateNextLevel.
    std::function<void()> OnFinishBarAnimation;
    /// Raised when AnimateNextLevel goes past the chapter's last level.
    std::function<void()> OnBarCompleted;

    /// Icon width the layout spacing is computed for, in canvas units.
    static constexpr float kIconWidth = 100.f;

    void Setup(int levelAmount, int currentChapterLevel, int currentFakeLevel);
    void SetCurrentLevel(int currentFakeLevel, int currentChapterLevel);
    void AnimateNextLevel(int currentFakeLevel, int currentChapterLevel);

  private:
    platform::Routine AnimateNextLevelProgression(int currentFakeLevel, int currentChapterLevel);
    platform::Routine AnimateFill(float initialFill, float finalFill);
    void HorizontalLayoutFitChilds(int childs);
    void SetLabelTexts(int i);
    ProgressionIcon* IconAt(int i) const;
    void SetFill(float amount);
};

}  // namespace Vantrel::ProgressBar
