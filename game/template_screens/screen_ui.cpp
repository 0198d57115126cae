#include "game/template_screens/screen_ui.h"

#include "platform/core/reflect.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace Gloopa {

void ScreenUI::Hide() { SetChildrenActive(false); }
void ScreenUI::Show() { SetChildrenActive(true); }

bool ScreenUI::IsShown() const {
    for (const platform::Transform* c : transform()->children())
        if (c->gameObject()->activeSelf()) return true;
    return false;
}

bool ScreenUI::MainKeyDown() const {
    platform::World* w = world();
    if (!w) return false;
    const platform::Input& in = w->input();
    return in.GetKeyDown(platform::Key::Space) || in.GetKeyDown(platform::Key::Return);
}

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
