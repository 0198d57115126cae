/*
 * Fills the level labels and both progress bars once at start, then waits for the win. The win
 * either plays the win bar's passage and shows the next button when it finishes, or shows the
 * button at once when there is no bar to play. A bar hidden at start for an unsuitable chapter
 * size leads to that second path.
 */
#include "game/level_management/chapter_flow_hud.h"

#include <string>

#include "maker/vantrel/progress_bar/progress_bar_controller.h"
#include "platform/core/reflect.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text_label.h"

namespace Gloopa {

using Vantrel::ProgressBar::ProgressBarController;

namespace {

// The bar draws chapters of 2 levels up to one per icon.
bool Fits(const ProgressBarController* bar, int levels) {
    // With 5 icons, chapters of 2 to 5 levels fit, while 1, 6 or the 0 of a missing chapter do
    // not.
    return bar && levels >= 2 && levels <= static_cast<int>(bar->progressionIcons.size());
}

void SetUpBar(ProgressBarController* bar, int levels) {
    if (!bar) return;
    if (!Fits(bar, levels)) {
        bar->gameObject()->SetActive(false);
        return;
    }
    bar->Setup(levels, ChapterFlow::CurrentChapterLevel(), ChapterFlow::FakeLevel());
}

}  // namespace

void ChapterFlowHud::Start() {
    const std::string text = "Level " + std::to_string(ChapterFlow::FakeLevel());
    for (auto& ref : levelLabels)
        if (platform::TextLabel* l = ref.Get()) l->SetText(text);
    const int levels = ChapterFlow::CurrentChapterSize();
    SetUpBar(tapBar.Get(), levels);
    SetUpBar(winBar.Get(), levels);
    // Subscribed here, after the win screen's own subscription, so the screen
    // is up before its bar starts moving.
    winSub_ = ChapterFlow::OnWinGame(
        this, [this] { ShowWin(); }, this);
}

void ChapterFlowHud::ShowWin() {
    platform::SceneObject* next = nextButton.Get();
    ProgressBarController* bar = winBar.Get();
    // The button must not wait for a bar that is absent, unfit or hidden, since the player would
    // then have no next button.
    if (!bar || !Fits(bar, bar->levelsAmount) || !bar->gameObject()->activeInHierarchy()) {
        if (next) next->SetActive(true);
        return;
    }
    if (next) next->SetActive(false);
    // Set before the animation starts, so the callback is in place however soon it ends. The
    // button is looked up again because it may be gone by then.
    bar->OnFinishBarAnimation = [this] {
        if (platform::SceneObject* n = nextButton.Get()) n->SetActive(true);
    };
    bar->AnimateNextLevel(ChapterFlow::FakeLevel(), ChapterFlow::CurrentChapterLevel());
}

}  // namespace Gloopa

GLOOPA_COMPONENT(Gloopa::ChapterFlowHud, "ChapterFlowHud") {
    t.Field("levelLabels", &Gloopa::ChapterFlowHud::levelLabels);
    t.Field("tapBar", &Gloopa::ChapterFlowHud::tapBar);
    t.Field("winBar", &Gloopa::ChapterFlowHud::winBar);
    t.Field("nextButton", &Gloopa::ChapterFlowHud::nextButton);
}
