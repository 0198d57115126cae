#include "maker/morvo_utils/pointer_down_trigger.h"

#include "platform/core/reflect.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/ui_system.h"

namespace MorvoUtils {

GLOOPA_COMPONENT(PointerDownTrigger, "PointerDownTrigger") {
    t.Field("onPointerDown", &PointerDownTrigger::onPointerDown);
}

void PointerDownTrigger::Update() {
    platform::World* w = world();
    if (!w || !w->input().GetMouseButtonDown(0)) return;
    // The UI system exists as soon as a canvas woke; without one nothing is hit.
    const platform::UiSystem* ui = w->GetSystem<platform::UiSystem>();
    if (!ui) return;
    const platform::UiSystem::Hit hit = ui->Raycast(w->input().mousePosition());
    if (hit.target && hit.target->transform()->IsChildOf(transform())) onPointerDown.Invoke();
}

}  // namespace MorvoUtils
