#pragma once
// Drives the main camera from the live virtual camera, once per frame at the
// very end (after LateUpdate, destroys and scene loads, so pivots and
// constraints have settled). On a switch it blends from where the view was to
// the new camera over the new camera's blendTime with an ease in-out curve; a
// switch in the middle of a blend starts from the blended view. The first
// virtual camera seen, or a new main camera (after a scene load), cuts.
#include <vector>

#include "platform/core/math.h"
#include "platform/core/world_system.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/virtual_camera.h"

namespace platform {

class World;

class CameraBrain : public WorldSystem {
  public:
    explicit CameraBrain(World&) {}

    /// The live virtual camera: the highest priority among enabled ones on
    /// active objects, the most recently enabled on a tie; null if none.
    static VirtualCamera* ChooseLive(const World& world);

    /// Virtual cameras join the brain's list when enabled and leave it when
    /// disabled, so choosing looks at the enabled ones only.
    void Enlist(VirtualCamera* v);
    void Delist(VirtualCamera* v);

    /// Null when no virtual camera is live.
    VirtualCamera* activeCamera() const { return active_.Get(); }
    bool isBlending() const { return blendDuration_ > 0 && blendElapsed_ < blendDuration_; }
    /// 0..1 progress of the running blend (1 when none runs).
    float blendProgress() const;

    /// Runs the choice and moves the main camera; the world calls it each frame.
    void Update(World& world, float dt);
    void OnFrameEnd(World& world) override;

    /// The ease in-out curve used for blends (0 -> 0, 1 -> 1, flat at both ends).
    static float Ease(float t);

  private:
    struct Pose {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        float fov = 60;
    };
    static Pose PoseOf(const VirtualCamera& v);

    std::vector<Ref<VirtualCamera>> enabled_;  // in the order enabled
    Ref<VirtualCamera> active_;
    Ref<VirtualCamera> from_;  // outgoing camera, followed live while it exists
    Ref<Camera> camera_;       // main camera the brain drove last
    Pose fromSnapshot_;        // where the blend starts when from_ is gone or mid-blend
    bool fromIsSnapshot_ = true;
    float blendElapsed_ = 0, blendDuration_ = 0;
    Pose lastOutput_;
    bool hasOutput_ = false;
};

}  // namespace platform
