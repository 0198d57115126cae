/*
 * Chooses the live virtual camera at the end of each frame and copies its pose and field of view
 * to the main camera. Update() compares the choice with the previous one to decide between a cut
 * and a blend, then stores the result in lastOutput_, from which an interrupted blend continues.
 */
#include "platform/gfx/camera_brain.h"

#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/virtual_camera.h"

namespace platform {

void CameraBrain::Enlist(VirtualCamera* v) {
    // Removing it first prevents duplicates and moves a camera enlisted again to the end.
    Delist(v);
    enabled_.emplace_back(v);
}

void CameraBrain::Delist(VirtualCamera* v) {
    std::erase_if(enabled_, [v](const Ref<VirtualCamera>& r) {
        VirtualCamera* p = r.GetEvenIfDying();
        return !p || p == v;
    });
}

VirtualCamera* CameraBrain::ChooseLive(const World& world) {
    const CameraBrain* brain = world.GetSystem<CameraBrain>();
    if (!brain) return nullptr;  // virtual cameras make the brain when they wake
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& r : brain->enabled_) {
        VirtualCamera* v = r.Get();
        if (!v || !v->enabled() || !v->gameObject()->activeInHierarchy()) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationStamp() > best->activationStamp()))
            best = v;
    }
    return best;
}

float CameraBrain::Ease(float t) {
    t = math::Clamp01(t);
    return t * t * (3 - 2 * t);
}

float CameraBrain::blendProgress() const {
    return blendDuration_ > 0 ? math::Clamp01(blendElapsed_ / blendDuration_) : 1.f;
}

CameraBrain::Pose CameraBrain::PoseOf(const VirtualCamera& v) {
    return {v.LivePosition(), v.LiveRotation(), v.fieldOfView};
}

void CameraBrain::OnFrameEnd(World& world) { Update(world, world.clock().deltaTime); }

void CameraBrain::Update(World& world, float dt) {
    Camera* cam = Camera::Main(world);
    VirtualCamera* live = ChooseLive(world);
    // Must be compared before camera_ is overwritten on the next line.
    const bool newCamera = cam != camera_.Get();
    camera_.Reset(cam);

    if (live != active_.Get()) {
        VirtualCamera* previous = active_.Get();
        if (!live || !hasOutput_ || newCamera || live->blendTime <= 0) {
            blendDuration_ = 0;  // cut
        } else {
            // isBlending() still describes the old blend here, so the timers may be reset only
            // after this test. With no previous camera left to follow, the last output is the
            // starting view as well.
            if (isBlending() || !previous) {
                fromSnapshot_ = lastOutput_;
                fromIsSnapshot_ = true;
                from_.Reset();
            } else {
                from_.Reset(previous);
                fromIsSnapshot_ = false;
            }
            blendElapsed_ = 0;
            blendDuration_ = live->blendTime;
        }
        active_.Reset(live);
    } else if (newCamera) {
        // The live camera is unchanged but the main camera is new, so a running blend is dropped
        // and the view jumps to its end.
        blendDuration_ = 0;
    }

    if (!live || !cam) {
        // Makes the next live camera cut instead of blending from a stale view.
        hasOutput_ = false;
        return;
    }

    Pose out = PoseOf(*live);
    if (isBlending()) {
        // Time is added before the pose is mixed, so the switching frame already moves. With a
        // blendTime of 2, 0.5 seconds in gives progress 0.25 and an eased weight of about 0.156.
        blendElapsed_ += std::max(dt, 0.f);
        Pose a = fromSnapshot_;
        if (!fromIsSnapshot_) {
            // The outgoing camera is read afresh each frame, so its own motion carries on during
            // the blend. Once it is gone, the pose saved on the previous frame takes over for
            // good.
            if (VirtualCamera* f = from_.Get())
                a = PoseOf(*f);
            else
                fromIsSnapshot_ = true;
        }
        if (fromIsSnapshot_)
            a = fromSnapshot_;
        else
            fromSnapshot_ = a;  // so a blend survives its source being destroyed
        const float k = Ease(blendProgress());
        out.position = math::Lerp(a.position, out.position, k);
        out.rotation = glm::slerp(a.rotation, out.rotation, k);
        out.fov = math::Lerp(a.fov, out.fov, k);
    }
    cam->transform()->SetPositionAndRotation(out.position, out.rotation);
    cam->fieldOfView = out.fov;
    lastOutput_ = out;
    hasOutput_ = true;
}

}  // namespace platform
