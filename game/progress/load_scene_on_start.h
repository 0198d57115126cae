#pragma once
// Loads a build-list scene on its first frame. Holds the place of the splash
// sequence in the splash scene until that sequence exists.
#include "platform/core/component.h"

namespace Gloopa {

class LoadSceneOnStart : public platform::Component {
  public:
    /// Build-list index of the scene to load.
    int buildIndex = 1;

    void Start() override;
};

}  // namespace Gloopa
