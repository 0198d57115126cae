#pragma once
// Fades and switches touch handling for a whole UI subtree. Nested groups
// multiply their alpha; a subtree is interactable and blocks touches only when
// every group above it (and on it) says so.
#include "platform/core/component.h"

namespace platform {

class CanvasGroup final : public Component {
  public:
    float alpha = 1.f;
    /// Buttons below do not react while false (they still catch touches).
    bool interactable = true;
    /// While false, touches pass through everything below as if it were not there.
    bool blocksRaycasts = true;
};

namespace ui {
/// Product of the alpha of every enabled CanvasGroup on the object and above it.
float GroupAlpha(const Transform* t);
/// False when any enabled group on the object or above it is not interactable.
bool GroupInteractable(const Transform* t);
/// False when any enabled group on the object or above it does not block touches.
bool GroupBlocksRaycasts(const Transform* t);
}  // namespace ui

}  // namespace platform
