#pragma once
// The mute switch on the start screen: a click flips the stored switch
// ("SoundMuted") and the label says which way it is.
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

    void Toggle();
    void Awake() override;
    void OnDestroy() override;

  private:
    void ShowState();
};

}  // namespace Gloopa
