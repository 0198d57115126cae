#include "game/shape/shift_flask.h"

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace Gloopa {

GLOOPA_COMPONENT(ShiftFlask, "ShiftFlask") {
    t.Base("JellyShapeChanger");
    t.Field("newJellyShape", &ShiftFlask::newJellyShape);
}

void ShiftFlask::OnTriggerEnter(platform::Component* other) {
    // A flask already taken this step (its removal is pending) gives nothing more.
    if (!other || !gameObject()->IsAlive()) return;
    if (!other->gameObject()->CompareTag("Player")) return;
    ChangeJellyShape(newJellyShape);
    platform::Destroy(gameObject());
}

}  // namespace Gloopa
