#pragma once
// The chapter map of the main flow: the start screen and the win screen name
// the chapter being played (from the chapter table, "Meadow", "Candy", ...) and
// show its levels on the chapter progress bar the chapter flows use; the win
// screen moves the bar on to the next level. When a chapter's first level
// starts, a banner announces the new chapter. Sits on the level canvas.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/subscription.h"

namespace platform {
class TextLabel;
}

namespace Vantrel::ProgressBar {
class ProgressBarController;
}

namespace Gloopa {

class ChapterMap : public platform::Component {
  public:
    platform::Ref<platform::TextLabel> startName;
    platform::Ref<Vantrel::ProgressBar::ProgressBarController> startBar;
    platform::Ref<platform::TextLabel> winName;
    platform::Ref<Vantrel::ProgressBar::ProgressBarController> winBar;
    /// Seconds the new-chapter banner stays up.
    float bannerTime = 2.6f;

    /// The chapter's authored name, or "Chapter N" where the table has none
    /// (the replay chapters past the authored ones). `chapter` is 0-based.
    static std::string ChapterName(int chapter);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Where the level being played sits: chapter, index in it, its level
    /// count and the level number shown to the player.
    struct Place {
        int chapter = 0;
        int index = 0;
        int count = 0;
        int shown = 1;
    };
    static Place Current();
    bool bannerShowing() const;

  private:
    void ShowOn(platform::TextLabel* name, Vantrel::ProgressBar::ProgressBarController* bar, const Place& p);
    void LevelWon(int coins);
    void LevelStarted();
    void BuildBanner();
    std::vector<platform::Subscription> subs_;
    Place won_;
    bool winPending_ = false;
    float winDelay_ = 0.f;
    platform::Ref<platform::SceneObject> banner_;
    platform::Ref<platform::TextLabel> bannerName_;
    float bannerLeft_ = 0.f;
};

}  // namespace Gloopa
