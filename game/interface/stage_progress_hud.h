#pragma once
// Progress through the level on the HUD: one pip per stage to pass, under the
// level label. Passed stages are filled, the one being played glows, those
// left are hollow; updated on each stage end. Sits on the level label's object
// so it shows and hides with it.
#include <set>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/subscription.h"

namespace platform {
class Image;
}

namespace Gloopa {

class Stage;

class StageProgressHud : public platform::Component {
  public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Stages of the level to pass (every stage but the end stage).
    int total() const { return static_cast<int>(pips_.size()); }
    int passed() const { return static_cast<int>(passed_.size()); }
    int left() const { return total() - passed(); }

  private:
    void StageEnded(Stage* stage);
    void Show();
    std::vector<platform::Ref<platform::Image>> pips_;
    std::vector<const Stage*> counted_;  // the stages the pips stand for, in order
    std::set<const Stage*> passed_;
    float glow_ = 0.f;
    platform::Subscription endedSub_;
};

}  // namespace Gloopa
