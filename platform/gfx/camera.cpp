/*
 * Picks the main camera and converts between world space and screen pixels. Both directions go
 * through the same view and projection matrices, so a point sent to the screen and back returns to
 * its place within rounding. ScreenToWorldPoint builds on ScreenPointToRay, whose rays start on
 * the near plane.
 */
#include "platform/gfx/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/reflect.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/gfx/camera_brain.h"

namespace platform {

Camera* Camera::main() {
    World* w = World::Current();
    return w ? Main(*w) : nullptr;
}

Camera* Camera::Main(const World& world) {
    Camera* first = nullptr;
    for (Camera* c : world.FindObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (c->CompareTag("MainCamera")) return c;
        // Kept only as a fallback, since a tagged camera may still come later in the list.
        if (!first) first = c;
    }
    return first;
}

float Camera::aspect() const {
    World* w = world();
    const Vec2 s = w ? w->input().screenSize() : Vec2(540, 960);
    return s.y > 0 ? s.x / s.y : 1.f;
}

Mat4 Camera::ViewMatrix(const Vec3& position, const Quat& rotation) {
    const Vec3 fwd = rotation * Vec3(0, 0, 1), up = rotation * Vec3(0, 1, 0);
    return glm::lookAtLH(position, position + fwd, up);
}

Mat4 Camera::Projection(float fovDeg, float aspectRatio, float nearClip, float farClip) {
    // The clamps keep near above zero, far beyond near and the angle short of 180 degrees, where
    // the projection would divide by zero or blow up.
    const float n = std::max(nearClip, 1e-4f);
    const float f = std::max(farClip, n + 1e-3f);
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fovDeg, 1.f, 179.f)), std::max(aspectRatio, 1e-4f),
                                 n, f);
}

Mat4 Camera::worldToCameraMatrix() const {
    return ViewMatrix(transform()->position(), transform()->rotation());
}

Mat4 Camera::projectionMatrix() const {
    return Projection(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(Vec2 p) const {
    const Vec2 size = world()->input().screenSize();
    const Vec2 ndc(size.x > 0 ? p.x / size.x * 2 - 1 : 0, size.y > 0 ? p.y / size.y * 2 - 1 : 0);
    const Mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    // Clip depth runs from -1 at the near plane to 1 at the far plane, so a and b are the two ends
    // of the pixel's line of sight once divided by w.
    Vec4 a = inv * Vec4(ndc, -1, 1), b = inv * Vec4(ndc, 1, 1);
    a /= a.w;
    b /= b.w;
    Ray r;
    r.origin = Vec3(a);
    r.direction = math::Normalized(Vec3(b - a));
    return r;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& wp) const {
    const Vec2 size = world()->input().screenSize();
    const Vec4 view = worldToCameraMatrix() * Vec4(wp, 1);
    Vec4 clip = projectionMatrix() * view;
    // A point level with the camera has w of 0; the nudge avoids dividing by it. Behind the camera
    // w is negative and x and y come out mirrored, so check z before using them.
    if (std::fabs(clip.w) < 1e-6f) clip.w = 1e-6f;
    const Vec3 ndc = Vec3(clip) / clip.w;
    return {(ndc.x + 1) * 0.5f * size.x, (ndc.y + 1) * 0.5f * size.y, view.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& sp) const {
    const Ray r = ScreenPointToRay(Vec2(sp));
    // z is a distance along the camera's forward axis, as WorldToScreenPoint gives it.
    const float along = math::Dot(r.direction, transform()->forward());
    // The near distance is taken off because the ray starts there, and dividing by the cosine
    // turns depth into length along the ray: depth 10.3, near 0.3 and cosine 0.8 give 12.5.
    return r.origin + r.direction * ((sp.z - nearClipPlane) / std::max(along, 1e-4f));
}

void Camera::Awake() { world()->System<CameraBrain>(); }

GLOOPA_COMPONENT(Camera, "Camera") {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace platform
