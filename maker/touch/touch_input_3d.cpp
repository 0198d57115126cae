/*
 * Turns a touch or mouse press into points of the 3D scene. Update picks the input source, the
 * start, move and end handlers receive its screen positions, and ScenePointUnder converts each by
 * a ray cast before the matching event is raised. The points and the press flag are static, while
 * camera, offset, layer mask and times belong to the instance.
 */
#include "maker/touch/touch_input_3d.h"

#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/gfx/camera.h"

namespace MorvoResources::MorvoUtils {

using platform::Time;
using platform::Vec2;
using platform::Vec3;

void TouchInput3D::Awake() {
    // The early return keeps a duplicate from replacing the registered instance or being marked to
    // survive loads.
    if (instance && instance.Get() != this) {
        world()->Destroy(gameObject());
        return;
    }
    instance.Reset(this);
    if (keepAliveAcrossLoads) world()->DontDestroyOnLoad(gameObject());
}

void TouchInput3D::Start() { mainCamera.Reset(platform::Camera::Main(*world())); }

void TouchInput3D::Update() {
    // Kept alive across a load, the camera taken on start may be gone: the new
    // scene's main camera takes its place.
    if (!mainCamera) mainCamera.Reset(platform::Camera::Main(*world()));
    if (world()->input().touchCount() > 0)
        TouchUpdate();
    else
        MouseUpdate();
}

void TouchInput3D::TouchUpdate() { ReadTouch(world()->input(), inputStarted, *this); }
void TouchInput3D::MouseUpdate() { ReadMouse(world()->input(), inputStarted, *this); }

void TouchInput3D::SetOffset3D(Vec2 newOffset, bool use) {
    touch3DOffset = newOffset;
    useOffset3D = use;
}

Vec3 TouchInput3D::ScenePointUnder(Vec2 p) const {
    // The offset is scaled to pixels first: (0, 0.1) on a 1080 by 1920 screen adds 192 to y. `p`
    // is a copy, so the caller's position is unchanged.
    if (useOffset3D) p += touch3DOffset * world()->input().screenSize();
    const platform::Camera* cam = mainCamera.Get();
    if (!cam) return Vec3(0);
    const platform::Ray ray = cam->ScreenPointToRay(p);
    platform::RaycastHit hit;
    if (platform::Physics::Raycast(ray.origin, ray.direction, hit, kMaxRayDistance, layerMask3D))
        return hit.point;
    return Vec3(0);
}

void TouchInput3D::InputStarted(Vec2 position) {
    inputStarted = true;
    // One cast serves both fields, so they agree until the first move.
    startPosition3D = runtimePosition3D = ScenePointUnder(position);
    inputStartTime = Time::time();
    OnInputStart.Raise();
}

void TouchInput3D::InputRuntime(Vec2 position) {
    inputDuration = Time::time() - inputStartTime;
    runtimePosition3D = ScenePointUnder(position);
    OnInputMoved.Raise();
}

void TouchInput3D::InputEnded(Vec2 position) {
    inputEndTime = Time::time();
    inputDuration = inputEndTime - inputStartTime;
    // Cast anew instead of copying the runtime point: if the camera or scene moved since the last
    // move, the two can differ for the same screen position.
    endPosition3D = ScenePointUnder(position);
    inputStarted = false;
    OnInputEnd.Raise();
}

GLOOPA_COMPONENT(TouchInput3D, "TouchInput3D") {
    t.Field("keepAliveAcrossLoads", &TouchInput3D::keepAliveAcrossLoads);
    t.Field("layerMask3D", &TouchInput3D::layerMask3D);
    t.Field("useOffset3D", &TouchInput3D::useOffset3D);
    t.Field("touch3DOffset", &TouchInput3D::touch3DOffset);
}

}  // namespace MorvoResources::MorvoUtils
