/*
 * Binds the label's fields and SetText to the names reflection knows them by; the label's state is
 * plain data. The strings are separate from the C++ names, so renaming a member leaves its
 * registered name as it was.
 */
#include "platform/ui/text_label.h"

#include "platform/core/reflect.h"

namespace platform {

GLOOPA_COMPONENT(TextLabel, "TextLabel") {
    t.Field("text", &TextLabel::text);
    t.Field("fontSize", &TextLabel::fontSize);
    t.Field("alignment", &TextLabel::alignment);
    t.Field("color", &TextLabel::color);
    t.Field("bold", &TextLabel::bold);
    t.Field("outline", &TextLabel::outline);
    t.Field("outlineColor", &TextLabel::outlineColor);
    t.Field("autoShrink", &TextLabel::autoShrink);
    t.Field("wordWrap", &TextLabel::wordWrap);
    t.Field("richText", &TextLabel::richText);
    t.Field("raycastTarget", &TextLabel::raycastTarget);
    t.Method("SetText", &TextLabel::SetText);
}

}  // namespace platform
