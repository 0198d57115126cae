/*
 * Registers NoDragScrollRect with the reflection system, naming ScrollRect as its base.
 */
#include "maker/morvo_utils/no_drag_scroll_rect.h"

#include "platform/core/reflect.h"

namespace MorvoUtils {

GLOOPA_COMPONENT(NoDragScrollRect, "NoDragScrollRect") { t.Base("ScrollRect"); }

}  // namespace MorvoUtils
