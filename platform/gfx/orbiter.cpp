/*
 * Moves an object round a horizontal circle with an optional vertical bob, advancing angle and
 * time each update around the local position saved at start.
 */
#include "platform/gfx/orbiter.h"

#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace platform {

void Orbiter::Start() {
    center_ = transform()->localPosition();
    // Places the object on its circle at once, after center_ is set.
    Update();
}

void Orbiter::Update() {
    const float dt = Time::deltaTime();
    // Wrapping keeps the angle small; negative speeds stay between -360 and 0.
    angle_ = std::fmod(angle_ + speed * dt, 360.f);
    time_ += dt;
    const float a = angle_ * math::kDeg2Rad;
    const float bob = bobHeight * std::sin(time_ * bobFrequency * 2.f * 3.14159265f);
    transform()->SetLocalPosition(center_ + Vec3(std::sin(a) * radius, bob, std::cos(a) * radius));
}

GLOOPA_COMPONENT(Orbiter, "Orbiter") {
    t.Field("radius", &Orbiter::radius);
    t.Field("speed", &Orbiter::speed);
    t.Field("bobHeight", &Orbiter::bobHeight);
    t.Field("bobFrequency", &Orbiter::bobFrequency);
}

}  // namespace platform
