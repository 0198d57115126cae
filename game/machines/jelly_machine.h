#pragma once
// Level-editor tool that holds a machine's tubes: adds a tube from its
// template under the tubes' parent and removes the last one.
#include <vector>

#include "platform/core/component.h"

namespace Gloopa {
class JellyMachineTube;
}

namespace Gloopa::Machines {

class JellyMachine : public platform::Component {
  public:
    platform::Ref<platform::SceneObject> tubePrefab;
    platform::Ref<platform::Transform> tubesParent;

    /// Every tube among the machine's descendants, in hierarchy order.
    std::vector<JellyMachineTube*> Tubes() const;
    /// Clones tubePrefab under tubesParent.
    void CreateNewTube();
    /// Destroys the last tube; nothing when there is none.
    void RemoveTube();
    /// Runs UpdateConfiguration on every tube (after the machine's values are edited).
    void UpdateTubes();
};

}  // namespace Gloopa::Machines
