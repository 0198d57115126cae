#include "game/template_screens/screen_ui.h"

#include "platform/core/reflect.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace Gloopa {

void ScreenUI::Hide() { SetChildrenActive(false); }
void ScreenUI::Show() { SetChildrenActive(true); }

void ScreenUI::SetChildrenActive(bool on) {
    // A copy: switching a child on may run code that changes the list.
    const std::vector<platform::Transform*> children = transform()->children();
    for (platform::Transform* c : children) c->gameObject()->SetActive(on);
}

}  // namespace Gloopa

GLOOPA_COMPONENT(Gloopa::ScreenUI, "ScreenUI") {
    t.Method("Show", &Gloopa::ScreenUI::Show);
    t.Method("Hide", &Gloopa::ScreenUI::Hide);
}
