#pragma once
// The camera that draws the 3D scene. Its pose is its object's transform; while
// a virtual camera is live the camera brain moves it (see camera_brain.h).
// Projection and view are left-handed: looking along +Z, +X is screen-right.
#include "platform/core/component.h"

namespace platform {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
  public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    /// Clear colour when no sky is set.
    Color backgroundColor{0.53f, 0.80f, 0.98f, 1};

    /// The camera the scene is seen through: the first active, enabled camera
    /// tagged "MainCamera", else the first active, enabled camera; null if none.
    static Camera* main();
    static Camera* Main(const World& world);

    /// Width / height of the screen the camera draws to (from the world's input
    /// screen size).
    float aspect() const;
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;

    /// Ray from the camera through a screen point (pixels, origin bottom-left).
    Ray ScreenPointToRay(Vec2 screenPoint) const;
    /// Screen pixels (origin bottom-left) of a world point; z is the distance in
    /// front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;

    void Awake() override;

    /// Shared maths, so the draw-list builder and scripts agree.
    static Mat4 ViewMatrix(const Vec3& position, const Quat& rotation);
    static Mat4 Projection(float fovDeg, float aspect, float nearClip, float farClip);
};

}  // namespace platform
