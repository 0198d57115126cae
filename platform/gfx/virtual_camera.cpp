/*
 * Supplies the pose and enable order of a virtual camera and keeps it listed with the world's
 * CameraBrain exactly between OnEnable and OnDisable.
 */
#include "platform/gfx/virtual_camera.h"

#include "platform/core/reflect.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/gfx/camera_brain.h"

namespace platform {

namespace {
uint64_t gNextActivation = 1;
}

Vec3 VirtualCamera::LivePosition() const { return transform()->position(); }

Quat VirtualCamera::LiveRotation() const {
    if (Transform* target = lookAt.Get()) {
        const Vec3 d = target->position() - transform()->position();
        // A target at the camera's own position gives no direction to look in, so the transform's
        // rotation is used.
        if (math::Length(d) > 1e-5f) return math::LookRotation(d, Vec3(0, 1, 0));
    }
    return transform()->rotation();
}

void VirtualCamera::Awake() { world()->System<CameraBrain>(); }

void VirtualCamera::OnEnable() {
    // Stamped before Enlist, so the brain is never handed a camera that still carries its previous
    // stamp.
    activationStamp_ = gNextActivation++;
    world()->System<CameraBrain>().Enlist(this);
}

void VirtualCamera::OnDisable() {
    // GetSystem can return null, in which case there is no list to leave.
    if (auto* brain = world()->GetSystem<CameraBrain>()) brain->Delist(this);
}

GLOOPA_COMPONENT(VirtualCamera, "VirtualCamera") {
    t.Field("priority", &VirtualCamera::priority);
    t.Field("fieldOfView", &VirtualCamera::fieldOfView);
    t.Field("blendTime", &VirtualCamera::blendTime);
    t.Field("lookAt", &VirtualCamera::lookAt);
}

}  // namespace platform
