/*
 * Switches one level icon between its three looks. The three state setters all go through Apply,
 * which changes status, badges and tint together, so the parts cannot drift apart. The label is
 * handled separately: its text and its visibility are set by different calls, and a state change
 * touches neither. Unassigned parts are skipped.
 */
#include "maker/vantrel/progress_bar/progression_icon.h"

#include <string>

#include "platform/core/scene_object.h"
#include "platform/ui/text_label.h"

namespace Vantrel::ProgressBar::ProgressIcon {

void ProgressionIcon::Setup(platform::ImageSprite picture) {
    if (picture != platform::ImageSprite::None)
        if (platform::Image* img = icon.Get()) img->sprite = picture;
    // Clears the badge and tint left from an earlier use before the object is switched on.
    SetAsNormal();
    gameObject()->SetActive(true);
}

void ProgressionIcon::Disable() { gameObject()->SetActive(false); }

// Sets both badges on each call, one comparison per badge, so moving from Current to Completed
// hides the old badge as it shows the new one, and Normal hides both. The tint replaces the
// picture's whole colour, alpha included.
void ProgressionIcon::Apply(IconStatus s, const platform::Color& tint) {
    status = s;
    if (platform::SceneObject* o = completedIcon.Get()) o->SetActive(s == IconStatus::Completed);
    if (platform::SceneObject* o = currentIcon.Get()) o->SetActive(s == IconStatus::Current);
    if (platform::Image* img = icon.Get()) img->color = tint;
}

void ProgressionIcon::SetAsNormal() { Apply(IconStatus::Normal, normalIconColor); }
void ProgressionIcon::SetAsCurrent() { Apply(IconStatus::Current, currentIconColor); }
void ProgressionIcon::SetAsCompleted() { Apply(IconStatus::Completed, completedColor); }

void ProgressionIcon::SetLabelNumber(int newNumber) {
    // Works on a hidden label too, so the number can be set before ActivateLabel shows it.
    if (platform::TextLabel* l = labelNumber.Get()) l->SetText(std::to_string(newNumber));
}

void ProgressionIcon::ActivateLabel() {
    if (platform::TextLabel* l = labelNumber.Get()) l->gameObject()->SetActive(true);
}

void ProgressionIcon::DeactivateLabel() {
    if (platform::TextLabel* l = labelNumber.Get()) l->gameObject()->SetActive(false);
}

}  // namespace Vantrel::ProgressBar::ProgressIcon

GLOOPA_COMPONENT(Vantrel::ProgressBar::ProgressIcon::ProgressionIcon, "ProgressionIcon") {
    using I = Vantrel::ProgressBar::ProgressIcon::ProgressionIcon;
    t.Field("status", &I::status);
    t.Field("icon", &I::icon);
    t.Field("labelNumber", &I::labelNumber);
    t.Field("completedColor", &I::completedColor);
    t.Field("normalIconColor", &I::normalIconColor);
    t.Field("currentIconColor", &I::currentIconColor);
    t.Field("completedIcon", &I::completedIcon);
    t.Field("currentIcon", &I::currentIcon);
}
