/*
 * Registers the row's settings under the names used for them as data; the placing of children is
 * done elsewhere.
 */
#include "platform/ui/horizontal_layout_group.h"

#include "platform/core/reflect.h"

namespace platform {

GLOOPA_COMPONENT(HorizontalLayoutGroup, "HorizontalLayoutGroup") {
    t.Field("spacing", &HorizontalLayoutGroup::spacing);
    t.Field("padding", &HorizontalLayoutGroup::padding);
    t.Field("childAlignment", &HorizontalLayoutGroup::childAlignment);
}

}  // namespace platform
