#pragma once
// The daily gift on the start screen: the GIFT button (it bounces and says
// "GIFT!" while a gift waits) opens a panel with the week's seven days, what
// each pays, the streak so far and CLAIM for today's. The start screen hides
// while the panel is open and comes back on BACK. Buttons: "GiftButton",
// "ClaimGiftButton", "GiftBackButton".
#include <vector>

#include "platform/core/component.h"

namespace platform {
class Button;
class Image;
class TextLabel;
}  // namespace platform

namespace Gloopa::DailyGifts {

class GiftScreen : public platform::Component {
  public:
    platform::Ref<platform::SceneObject> startScreen;
    platform::Ref<platform::Button> openButton;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Open();
    void Close();
    void ClaimToday();
    bool IsOpen() const;

  private:
    void Build();
    void Refresh();
    platform::Ref<platform::SceneObject> panel_;
    platform::Ref<platform::Button> claim_;
    platform::Ref<platform::TextLabel> note_;
    std::vector<platform::Ref<platform::Image>> dayTiles_;
    std::vector<platform::Ref<platform::TextLabel>> dayLabels_;
    bool reopenStart_ = false;
    float pulse_ = 0.f;
};

}  // namespace Gloopa::DailyGifts
