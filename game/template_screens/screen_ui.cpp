/*
 * Switches a screen's direct children on and off and turns Space or Enter into a click on its main
 * button. Visibility is not stored: IsShown reads it back from the children, and the button search
 * skips inactive ones, so a hidden screen offers nothing to press.
 */
#include "game/template_screens/screen_ui.h"

#include "platform/core/reflect.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"

namespace Gloopa {

void ScreenUI::Hide() { SetChildrenActive(false); }
void ScreenUI::Show() { SetChildrenActive(true); }

bool ScreenUI::IsShown() const {
    for (const platform::Transform* c : transform()->children())
        if (c->gameObject()->activeSelf()) return true;
    return false;
}

namespace {

// Depth first, in child order: a button is tested before its own descendants, and these before the
// next sibling. A button that cannot be pressed does not end the search.
platform::Button* FirstPressable(const platform::Transform* t) {
    for (const platform::Transform* c : t->children()) {
        // Skips the whole subtree, since nothing below an inactive object is up.
        if (!c->gameObject()->activeInHierarchy()) continue;
        if (auto* b = c->gameObject()->GetComponent<platform::Button>();
            b && b->enabled() && b->IsInteractable())
            return b;
        if (platform::Button* b = FirstPressable(c)) return b;
    }
    return nullptr;
}

}  // namespace

platform::Button* ScreenUI::MainButton() const { return FirstPressable(transform()); }

void ScreenUI::Update() {
    const platform::Input& in = world()->input();
    if (!in.GetKeyDown(platform::Key::Space) && !in.GetKeyDown(platform::Key::Return)) return;
    if (platform::Button* b = MainButton()) b->Click();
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
