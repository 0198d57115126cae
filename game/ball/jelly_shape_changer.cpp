#include "game/ball/jelly_shape_changer.h"

#include "platform/core/reflect.h"

namespace Gloopa {

// Registered so that derived elements (flasks, machine tubes) can name it as
// their base in the type registry.
GLOOPA_COMPONENT(JellyShapeChanger, "JellyShapeChanger") {}

}  // namespace Gloopa
