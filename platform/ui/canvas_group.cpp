/*
 * Combines the settings of nested canvas groups by walking from an element up through its parents
 * to the root.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/reflect.h"
#include "platform/core/transform.h"

namespace platform {

GLOOPA_COMPONENT(CanvasGroup, "CanvasGroup") {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

namespace ui {

namespace {
// Disabled groups are skipped. A null transform visits nothing, so the callers return their
// neutral start values: alpha 1, or true.
template <class F>
void ForEachGroup(const Transform* t, F f) {
    for (; t; t = t->parent())
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>())
            if (g->enabled()) f(*g);
}
}  // namespace

float GroupAlpha(const Transform* t) {
    float a = 1.f;
    // Clamped per group, so an inner alpha of 2 cannot cancel an outer 0.5: the product stays 0.5.
    ForEachGroup(t, [&](const CanvasGroup& g) { a *= math::Clamp01(g.alpha); });
    return a;
}

bool GroupInteractable(const Transform* t) {
    bool ok = true;
    ForEachGroup(t, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool GroupBlocksRaycasts(const Transform* t) {
    bool ok = true;
    ForEachGroup(t, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace ui
}  // namespace platform
