/*
 * Keeps a panel at a fixed offset from the player and turned with the main camera, redone on each
 * update.
 */
#include "game/shape/shape_bubble.h"

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/gfx/camera.h"
#include "platform/ui/canvas.h"

namespace Gloopa {

GLOOPA_COMPONENT(ShapeBubble, "ShapeBubble") {
    t.Field("offset", &ShapeBubble::offset);
    t.Field("player", &ShapeBubble::player);
}

void ShapeBubble::Awake() {
    auto* canvas = GetComponent<platform::Canvas>();
    platform::Camera* cam = platform::Camera::main();
    if (canvas && cam) canvas->worldCamera.Reset(cam->gameObject());
}

void ShapeBubble::Update() {
    if (platform::Camera* cam = platform::Camera::main()) {
        const platform::Transform* ct = cam->transform();
        // Uses the camera's view direction, not its position: a camera looking along +z gives the
        // panel a forward of -z wherever it stands.
        transform()->SetRotation(platform::math::LookRotation(-ct->forward(), ct->up()));
    }
    // The search repeats on later updates until a tagged object turns up.
    if (!player) {
        if (platform::SceneObject* p = world()->FindWithTag("Player")) player.Reset(p->transform());
    }
    if (platform::Transform* p = player.Get()) transform()->SetPosition(p->position() + offset);
}

}  // namespace Gloopa
