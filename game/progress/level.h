#pragma once
// The root component of a level: applies its sky on creation and lists its
// stages in hierarchy order (depth first, parents before children).
#include <string>
#include <vector>

#include "game/progress/level_data.h"
#include "platform/core/component.h"

namespace platform {
class SkySettings;
}

namespace Gloopa {

class Stage;

class Level : public platform::Component {
  public:
    /// Sky made the scene's sky when the level is created (may be empty).
    platform::Ref<platform::SkySettings> skyboxMaterial;
    LevelMaterialsPreset levelMaterials;
    std::vector<platform::Ref<Stage>> stages;

    /// The level created last (never cleared).
    static Level* Instance() { return instance.Get(); }
    /// The stages of the latest level (empty when there is none).
    static std::vector<Stage*> Stages();

    void Awake() override;

  private:
    static inline platform::Ref<Level> instance;
};

}  // namespace Gloopa
