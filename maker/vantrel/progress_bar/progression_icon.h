#pragma once
// One level icon of the chapter progress bar: normal, current or completed,
// each state with its own tint of the icon picture and its own badge, and an
// optional level number label.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/ui/image.h"

namespace platform {
class TextLabel;
}

namespace Vantrel::ProgressBar::ProgressIcon {

class ProgressionIcon : public platform::Component {
  public:
    enum class IconStatus { Normal = 0, Current = 1, Completed = 2 };

    IconStatus status = IconStatus::Normal;
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::TextLabel> labelNumber;
    platform::Color completedColor{1, 1, 1, 1};
    platform::Color normalIconColor{1, 1, 1, 1};
    platform::Color currentIconColor{1, 1, 1, 1};
    /// Badge shown only when completed.
    platform::Ref<platform::SceneObject> completedIcon;
    /// Badge shown only when current.
    platform::Ref<platform::SceneObject> currentIcon;

    /// Gives the icon `picture` (None keeps its own), makes it normal and switches it on.
    void Setup(platform::ImageSprite picture);
    void Disable();
    void SetAsNormal();
    void SetAsCurrent();
    void SetAsCompleted();
    void SetLabelNumber(int newNumber);
    void ActivateLabel();
    void DeactivateLabel();

  private:
    void Apply(IconStatus s, const platform::Color& tint);
};

GLOOPA_ENUM(ProgressionIcon::IconStatus, "Normal", "Current", "Completed")

}  // namespace Vantrel::ProgressBar::ProgressIcon
