#pragma once
// Builds the level of "LevelMono" from the current slot's design: clones the
// design's tower template into the scene when the scene is created. Without
// the flow's manager (the scene opened on its own, about to be reloaded by
// "GameMono") it builds nothing.
#include "platform/core/component.h"

namespace Gloopa::MonosceneLevelManagement {

class LevelBuilder : public platform::Component {
  public:
    void Awake() override;
};

}  // namespace Gloopa::MonosceneLevelManagement
