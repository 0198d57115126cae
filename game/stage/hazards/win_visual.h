#pragma once
// Something shown once the level is won (confetti, a trophy): hidden from the
// start, shown at the first OnLevelEnded, then left shown.
#include "platform/core/component.h"
#include "platform/core/subscription.h"

namespace Gloopa {

class WinVisual : public platform::Component {
  public:
    platform::Ref<platform::SceneObject> visual;

    void Start() override;
    void OnDestroy() override;
    void Show();
    void Hide();

  private:
    platform::Subscription sub_;
};

}  // namespace Gloopa
