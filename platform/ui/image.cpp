/*
 * Registers the image's settings by name. fillAmount is exposed as stored, so it can lie outside
 * 0..1 until visibleFill clamps it.
 */
#include "platform/ui/image.h"

#include "platform/core/reflect.h"

namespace platform {

GLOOPA_COMPONENT(Image, "Image") {
    t.Field("color", &Image::color);
    t.Field("sprite", &Image::sprite);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("raycastTarget", &Image::raycastTarget);
    t.Field("cornerRadius", &Image::cornerRadius);
}

}  // namespace platform
