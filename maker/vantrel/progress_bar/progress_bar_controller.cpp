/*
 * Lays out a row of level icons over a fill bar and keeps icon states, labels and fill in step
 * with the current level. Setup comes first, because it stores the level count that the later
 * calls loop over and divide by. SetCurrentLevel then applies a state at once, while
 * AnimateNextLevel starts from such a state and moves on over several frames in a routine. Missing
 * icons, layout or fill image are skipped.
 */
#include "maker/vantrel/progress_bar/progress_bar_controller.h"

#include <algorithm>
#include <cstdlib>

#include "maker/generic_routines.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/saturating.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_layout.h"

namespace Vantrel::ProgressBar {

using MorvoResources::MorvoUtils::GenericRoutines;

namespace {
constexpr const char* kChapterLevelError = "ERROR: Chapter Level is greater than levelsAmount";
}

// Gives null for an index outside the list as well as for an empty reference, so callers need one
// check for both.
ProgressBarController::ProgressionIcon* ProgressBarController::IconAt(int i) const {
    if (i < 0 || i >= static_cast<int>(progressionIcons.size())) return nullptr;
    return progressionIcons[static_cast<size_t>(i)].Get();
}

void ProgressBarController::SetFill(float amount) {
    if (platform::Image* f = fill.Get()) f->fillAmount = amount;
}

void ProgressBarController::Setup(int levelAmount, int currentChapterLevel, int currentFakeLevel) {
    levelsAmount = levelAmount;
    // The whole list is switched off first, then the used icons come back on, so a chapter of 5
    // levels after one of 8 leaves no icons from the longer one showing.
    for (auto& ref : progressionIcons)
        if (ProgressionIcon* icon = ref.Get()) icon->Disable();
    for (int i = 0; i < levelAmount; ++i)
        if (ProgressionIcon* icon = IconAt(i)) icon->Setup(defaultIcon);
    HorizontalLayoutFitChilds(levelAmount);
    SetFill(0);
    SetCurrentLevel(currentFakeLevel, currentChapterLevel);
}

void ProgressBarController::HorizontalLayoutFitChilds(int childs) {
    platform::HorizontalLayoutGroup* layout = horizontalLayout.Get();
    platform::Image* f = fill.Get();
    // Fewer than two icons have no gap between them, and the division below would be by zero.
    if (!layout || !f || childs < 2) return;
    auto* rt = f->GetComponent<platform::RectTransform>();
    if (!rt) return;
    const float width = platform::ui::CanvasRectOf(rt).size().x;
    // Spreads the icons so that first and last sit one bar width apart, centre to centre. With a
    // width of 1000 and 5 icons, spacing is (1000 - 400) / 4 = 150; adding the icon width of 100
    // gives steps of 250, and four steps make 1000.
    layout->spacing = (width - kIconWidth * static_cast<float>(childs - 1)) / static_cast<float>(childs - 1);
}

void ProgressBarController::SetCurrentLevel(int currentFakeLevel, int currentChapterLevel) {
    if (currentFakeLevel <= 0) {
        platform::Log::Info("Current FakeLevel must not be value less than zero");
        currentFakeLevel = 0;
    }
    // Chosen so that the current icon shows the fake level: with fake level 12 at chapter level 2,
    // icon 0 shows 10 and icon 2 shows 12.
    firstLabelIcon = std::abs(currentFakeLevel - currentChapterLevel);
    // Reported but not stopped: the loop then marks the icons completed and the fill is clamped to
    // 1.
    if (currentChapterLevel >= levelsAmount) platform::Log::Error(kChapterLevelError);
    for (int i = 0; i < levelsAmount; ++i) {
        SetLabelTexts(i);
        ProgressionIcon* icon = IconAt(i);
        if (!icon) continue;
        if (i < currentChapterLevel)
            icon->SetAsCompleted();
        else if (i > currentChapterLevel)
            icon->SetAsNormal();
    }
    // The loop passes over the current index, which gets its state here.
    if (ProgressionIcon* icon = IconAt(currentChapterLevel)) icon->SetAsCurrent();
    const float steps = static_cast<float>(levelsAmount - 1);
    // N icons have N - 1 gaps: level 2 of 5 fills 2 / 4 = 0.5, which is where icon 2 stands. A
    // single level has no gap and leaves the bar empty.
    SetFill(steps > 0 ? std::clamp(static_cast<float>(currentChapterLevel) / steps, 0.f, 1.f) : 0.f);
    gameObject()->SetActive(true);
}

void ProgressBarController::SetLabelTexts(int i) {
    ProgressionIcon* icon = IconAt(i);
    if (!icon) return;
    if (showIconsLabel) {
        icon->SetLabelNumber(platform::SaturatingAdd(i, firstLabelIcon));
        icon->ActivateLabel();
    } else {
        icon->DeactivateLabel();
    }
}

void ProgressBarController::AnimateNextLevel(int currentFakeLevel, int currentChapterLevel) {
    StartRoutine(AnimateNextLevelProgression(currentFakeLevel, currentChapterLevel));
}

platform::Routine ProgressBarController::AnimateNextLevelProgression(int currentFakeLevel,
                                                                     int currentChapterLevel) {
    // Copied before the first wait, so a Setup call during the animation does not change the
    // divisor of this run.
    const int n = levelsAmount;
    const int c = currentChapterLevel;
    if (c < n - 1) {
        // Puts the bar in the state before the passage, so the animation starts right whatever was
        // shown earlier.
        SetCurrentLevel(currentFakeLevel, c);
        co_await GenericRoutines::WaitSeconds(0.25f);
        if (ProgressionIcon* icon = IconAt(c)) icon->SetAsCompleted();
        const float steps = static_cast<float>(n - 1);
        // With 5 levels, leaving level 2 grows the fill from 0.5 to 0.75. The next icon turns
        // current after this has finished.
        co_await AnimateFill(static_cast<float>(c) / steps, static_cast<float>(c + 1) / steps);
        co_await GenericRoutines::WaitSeconds(0.25f);
        if (ProgressionIcon* icon = IconAt(c + 1)) icon->SetAsCurrent();
    } else if (c == n - 1) {
        // The new chapter starts at index 0 with the next number: fake level 14 on the last icon
        // gives labels from 15 on. No fill animation is played here.
        SetCurrentLevel(platform::SaturatingAdd(currentFakeLevel, 1), 0);
        if (OnBarCompleted) OnBarCompleted();
    } else {
        platform::Log::Error(kChapterLevelError);
    }
    if (OnFinishBarAnimation) OnFinishBarAnimation();
}

// Interpolates by elapsed clock time, not by frame count, so the length does not depend on the
// frame rate. The last step sets finalFill exactly; a duration of zero or less goes there at once
// without waiting a frame.
platform::Routine ProgressBarController::AnimateFill(float initialFill, float finalFill) {
    const double initialTime = world()->clock().time;
    for (;;) {
        const double now = world()->clock().time;
        if (now < initialTime + animationDuration) {
            const float t = static_cast<float>((now - initialTime) / animationDuration);
            SetFill(initialFill + (finalFill - initialFill) * t);
            co_await platform::NextFrame{};
        } else {
            SetFill(finalFill);
            co_return;
        }
    }
}

}  // namespace Vantrel::ProgressBar

GLOOPA_COMPONENT(Vantrel::ProgressBar::ProgressBarController, "ProgressBarController") {
    using P = Vantrel::ProgressBar::ProgressBarController;
    t.Field("showIconsLabel", &P::showIconsLabel);
    t.Field("defaultIcon", &P::defaultIcon);
    t.Field("progressionIcons", &P::progressionIcons);
    t.Field("horizontalLayout", &P::horizontalLayout);
    t.Field("fill", &P::fill);
    t.Field("animationDuration", &P::animationDuration);
    // This and firstLabelIcon hold until Setup and SetCurrentLevel overwrite them.
    t.Field("levelsAmount", &P::levelsAmount);
    t.Field("firstLabelIcon", &P::firstLabelIcon);
}
