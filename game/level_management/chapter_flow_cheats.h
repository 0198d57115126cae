#pragma once
// What the cheat keys do in a level of the chapter flows (developer aid):
// Win wins the level and Lose loses it, through the flow's level manager, so
// the win and lose screens can be reached without playing; on a level already
// won or lost they do nothing. Other cheats do nothing here. The keys come
// from the developer tools' cheat keys, so only a --dev run has them.
#include "game/cheats/hacker_helper.h"
#include "platform/core/component.h"
#include "platform/core/subscription.h"

namespace Gloopa {

class ChapterFlowCheats : public platform::Component {
  public:
    void Awake() override;

  private:
    void Apply(Hack hack);
    platform::Subscription sub_;
};

}  // namespace Gloopa
