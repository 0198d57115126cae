#pragma once
// The developer panel: buttons that show and hide the frame-rate display,
// restart the game, reload the scene and wipe the preference store, and labels
// with the platform name and the version. It hides itself on start; whatever
// brings it up again (a developer button in the scene) calls Setup() to wire
// the buttons and fill the labels.
#include <functional>

#include "platform/core/component.h"

namespace platform {
class Button;
class TextLabel;
}  // namespace platform

namespace MorvoUtils {

class DebugCanvas : public platform::Component {
  public:
    /// Build index of the scene that resetGame loads.
    int gameResetSceneID = 0;
    /// Keep the panel alive across scene loads (its object must be a root).
    bool keepAliveAcrossLoads = false;
    platform::Ref<platform::Button> togglePanel;
    platform::Ref<platform::Button> resetGame;
    platform::Ref<platform::Button> resetScene;
    platform::Ref<platform::Button> clearPrefs;
    /// The frame-rate display togglePanel shows and hides.
    platform::Ref<platform::SceneObject> fpsPanel;
    platform::Ref<platform::TextLabel> platform;
    platform::Ref<platform::TextLabel> versionNumber;

    /// What resetGame does, when the game has said so: start the game afresh
    /// from that build index (the game's own managers, kept alive across
    /// loads, go first). Unset, resetGame only loads the scene.
    using ResetGameFn = std::function<void(int buildIndex)>;
    static inline ResetGameFn resetGameHandler;

    /// Replaces every listener of the four buttons with its own action and
    /// writes the operating system and "v" + the version into the labels.
    void Setup();

    void Awake() override;
    void Start() override;
};

}  // namespace MorvoUtils
