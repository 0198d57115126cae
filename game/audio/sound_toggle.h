#pragma once
// A switch on the start screen: a click flips the stored switch and the label
// says which way it is. The SOUND switch ("SoundMuted") mutes the effects, the
// MUSIC switch ("Music") the chapter music.
#include "platform/core/component.h"

namespace platform {
class Button;
class TextLabel;
}  // namespace platform

namespace Gloopa {

class SoundToggle : public platform::Component {
  public:
    platform::Ref<platform::Button> button;  // this object's own when not set
    platform::Ref<platform::TextLabel> label;
    std::string onText = "SOUND ON";
    std::string offText = "SOUND OFF";
    /// Switches the music instead of the effects.
    bool music = false;

    void Toggle();
    void Awake() override;
    void OnDestroy() override;

  private:
    bool On() const;
    void ShowState();
};

}  // namespace Gloopa
