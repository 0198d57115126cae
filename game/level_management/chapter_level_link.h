#pragma once
// Connects a tower level to the chapter flow that plays it: the first bounce
// on the end stage wins the level, a spike loses it, the tap on the tap screen
// unpauses it, and the first unpause lets the ball fall. The level's coins go into the
// balance at the win, in the same commit as the advance past the level. One
// per level scene of the chapter flows.
#include "game/level_management/chapter_flow.h"
#include "platform/core/component.h"
#include "platform/core/subscription.h"

namespace Gloopa {

class ChapterLevelLink : public platform::Component {
  public:
    void Awake() override;

  private:
    platform::Subscription levelEnded_;
    platform::Subscription levelCoins_;
    platform::Subscription spike_;
    platform::Subscription tapped_;
    ChapterFlow::BothSubscriptions unpaused_;
    bool released_ = false;  // the ball has been let fall
};

}  // namespace Gloopa
