#pragma once
// A virtual camera: a pose (its object's transform) and a lens that the main
// camera takes on while this one is live. The live one is the enabled virtual
// camera on an active object with the highest priority (ties: the one enabled
// last). Switching is done by enabling/disabling the component or activating /
// deactivating its object; the camera brain then blends to the new one.
#include "platform/core/component.h"

namespace platform {

class VirtualCamera : public Component {
  public:
    int priority = 10;
    float fieldOfView = 60.f;
    /// Seconds the main camera takes to blend onto this camera when it becomes
    /// live (ease in-out); 0 cuts.
    float blendTime = 0.6f;
    /// Optional: keep looking at this target (the pose's rotation is then ignored).
    Ref<Transform> lookAt;

    /// Order in which virtual cameras were last enabled (larger = later).
    uint64_t activationStamp() const { return activationStamp_; }
    /// The pose the main camera should take while this one is live.
    Vec3 LivePosition() const;
    Quat LiveRotation() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    uint64_t activationStamp_ = 0;
};

}  // namespace platform
