#pragma once
// The root component of a level: applies its sky on creation and lists its
// stages in hierarchy order (depth first, parents before children).
#include <string>
#include <vector>

#include "game/progress/level_data.h"
#include "platform/core/component.h"

namespace Gloopa {

class Stage;

class Level : public platform::Component {
public:
    /// Sky applied when the level is created (top and bottom of the gradient);
    /// skyboxMaterial empty means the scene's sky is left alone.
    std::string skyboxMaterial;
    platform::Color skyTop{0.45f, 0.75f, 1.f, 1};
    platform::Color skyBottom{1.f, 0.85f, 0.95f, 1};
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
