/*
 * Steps a small world at 60 frames a second and checks which virtual camera CameraBrain picks and
 * how the main camera's position, direction and lens get to it. The blend tests share one order:
 * build a Rig, step once so the first view is taken without a blend, then disable the live camera
 * and step on while reading the main camera's transform. ChooseLive and Ease are static and are
 * checked without stepping. The last test leaves the brain out and checks Camera's mapping between
 * world, screen and ray.
 */
#include "platform/gfx/camera_brain.h"

#include <gtest/gtest.h>

#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/virtual_camera.h"

using namespace platform;

namespace {

constexpr float kDt = 1.f / 60;

struct Rig {
    World w;
    Camera* cam = nullptr;
    std::vector<VirtualCamera*> v;

    // The virtual cameras stand ten units apart on x and differ by ten degrees in lens, so
    // camPos().x alone shows how far a switch has got: 0 is V0, 5 is halfway, 10 is V1.
    explicit Rig(std::vector<int> priorities) {
        SceneObject* c = w.CreateObject("Main Camera");
        c->SetTag("MainCamera");
        cam = c->AddComponent<Camera>();
        for (size_t i = 0; i < priorities.size(); ++i) {
            SceneObject* o = w.CreateObject("V" + std::to_string(i));
            o->transform()->SetPosition(Vec3(static_cast<float>(i) * 10.f, 0, 0));
            auto* vc = o->AddComponent<VirtualCamera>();
            vc->priority = priorities[i];
            vc->fieldOfView = 40.f + static_cast<float>(i) * 10.f;
            v.push_back(vc);
        }
    }
    Vec3 camPos() const { return cam->transform()->position(); }
    CameraBrain& brain() { return w.System<CameraBrain>(); }
};

}  // namespace

TEST(CameraBrain, ChoosesHighestPriorityThenLatestEnabled) {
    Rig r({10, 20, 20});
    // Equal priorities: the one enabled last wins.
    r.v[1]->SetEnabled(false);
    r.v[1]->SetEnabled(true);
    EXPECT_EQ(CameraBrain::ChooseLive(r.w), r.v[1]);
    r.v[2]->SetEnabled(false);
    r.v[2]->SetEnabled(true);
    EXPECT_EQ(CameraBrain::ChooseLive(r.w), r.v[2]);
    // Deactivating its object takes a camera out, as does disabling it.
    r.v[2]->gameObject()->SetActive(false);
    EXPECT_EQ(CameraBrain::ChooseLive(r.w), r.v[1]);
    r.v[1]->SetEnabled(false);
    EXPECT_EQ(CameraBrain::ChooseLive(r.w), r.v[0]);
    r.v[0]->SetEnabled(false);
    EXPECT_EQ(CameraBrain::ChooseLive(r.w), nullptr);
}

TEST(CameraBrain, FirstCameraCutsThenSwitchesBlendWithEaseInOut) {
    Rig r({10, 5});
    r.w.Step(kDt);
    EXPECT_EQ(r.brain().activeCamera(), r.v[0]);
    EXPECT_NEAR(r.camPos().x, 0, 1e-5f) << "the first view is taken at once";
    EXPECT_FALSE(r.brain().isBlending());

    r.v[0]->SetEnabled(false);  // switch to V1 (x = 10), blend 0.6 s
    std::vector<float> xs;
    // 36 steps of 1/60 s make up the whole 0.6 s, so xs[17] is the sample at half time (18/36) and
    // xs[35] is the end.
    for (int i = 0; i < 36; ++i) {
        r.w.Step(kDt);
        xs.push_back(r.camPos().x);
    }
    EXPECT_EQ(r.brain().activeCamera(), r.v[1]);
    // Eased: slow start, fastest in the middle, slow end; monotonic; lands exactly.
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]);
    // At constant speed the first frame would already cover 10/36, about 0.28, so this limit
    // demands a slow start.
    EXPECT_LT(xs[0], 0.1f);
    EXPECT_NEAR(xs[17], 5.f, 0.6f);
    EXPECT_GT(xs[18] - xs[17], xs[1] - xs[0]);
    EXPECT_GT(xs[18] - xs[17], xs[35] - xs[34]);
    EXPECT_NEAR(xs.back(), 10.f, 1e-4f);
    EXPECT_FALSE(r.brain().isBlending());
    EXPECT_NEAR(r.cam->fieldOfView, 50.f, 1e-4f) << "the lens blends along";
}

TEST(CameraBrain, SwitchMidBlendContinuesFromTheBlendedView) {
    Rig r({10, 5, 1});
    r.w.Step(kDt);
    r.v[0]->SetEnabled(false);
    for (int i = 0; i < 18; ++i) r.w.Step(kDt);  // halfway to V1
    const float mid = r.camPos().x;
    ASSERT_GT(mid, 2.f);
    ASSERT_LT(mid, 8.f);
    r.v[1]->SetEnabled(false);  // now to V2 at x = 20
    float last = mid;
    // Four frames more than a 0.6 s blend takes, so the camera is at rest by the final check. A
    // blend restarted from V1 at x = 10, not from the current view, would jump about 5 units at
    // once.
    for (int i = 0; i < 40; ++i) {
        r.w.Step(kDt);
        EXPECT_LT(std::fabs(r.camPos().x - last), 1.5f) << "no jump at frame " << i;
        last = r.camPos().x;
    }
    EXPECT_NEAR(last, 20.f, 1e-4f);
}

TEST(CameraBrain, BlendFollowsAMovingTargetAndZeroBlendTimeCuts) {
    Rig r({10, 5});
    r.w.Step(kDt);
    // The blend time that counts is that of the camera switched to, so it must be set before the
    // step that makes the switch.
    r.v[1]->blendTime = 0;
    r.v[0]->SetEnabled(false);
    r.w.Step(kDt);
    EXPECT_NEAR(r.camPos().x, 10.f, 1e-5f);
    // While live, the camera tracks its virtual camera's pose every frame.
    r.v[1]->transform()->SetPosition(Vec3(10, 3, -2));
    r.v[1]->transform()->SetRotation(math::Euler(20, 30, 0));
    r.w.Step(kDt);
    EXPECT_NEAR(glm::length(r.camPos() - Vec3(10, 3, -2)), 0, 1e-5f);
    EXPECT_NEAR(glm::dot(r.cam->transform()->forward(), r.v[1]->transform()->forward()), 1.f, 1e-5f);
}

TEST(CameraBrain, EaseCurveShape) {
    EXPECT_FLOAT_EQ(CameraBrain::Ease(0), 0);
    EXPECT_FLOAT_EQ(CameraBrain::Ease(1), 1);
    EXPECT_FLOAT_EQ(CameraBrain::Ease(0.5f), 0.5f);
    // Input outside 0 to 1 is held at the ends, so running past the end gives exactly 1 and no
    // overshoot.
    EXPECT_FLOAT_EQ(CameraBrain::Ease(-1), 0);
    EXPECT_FLOAT_EQ(CameraBrain::Ease(2), 1);
    EXPECT_LT(CameraBrain::Ease(0.1f), 0.1f);
    EXPECT_GT(CameraBrain::Ease(0.9f), 0.9f);
}

TEST(Camera, LeftHandedScreenMapping) {
    World w;
    w.input().SetScreenSize(Vec2(540, 960));
    SceneObject* o = w.CreateObject("Cam");
    auto* cam = o->AddComponent<Camera>();  // at the origin, looking along +Z
    const Vec3 centre = cam->WorldToScreenPoint(Vec3(0, 0, 10));
    EXPECT_NEAR(centre.x, 270, 1e-3f);
    EXPECT_NEAR(centre.y, 480, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    const Vec3 right = cam->WorldToScreenPoint(Vec3(1, 1, 10));
    EXPECT_GT(right.x, 270) << "+X is screen-right";
    EXPECT_GT(right.y, 480) << "+Y is screen-up (origin bottom-left)";
    // Round trip through a ray.
    const Ray ray = cam->ScreenPointToRay(Vec2(right));
    // Distance along the ray to the plane z = 10. Taking off the origin's z first makes this hold
    // wherever on the line of sight the ray starts.
    const Vec3 onRay = ray.GetPoint((10 - ray.origin.z) / ray.direction.z);
    EXPECT_NEAR(glm::length(onRay - Vec3(1, 1, 10)), 0, 1e-3f);
    EXPECT_NEAR(glm::length(cam->ScreenToWorldPoint(right) - Vec3(1, 1, 10)), 0, 1e-3f);
    EXPECT_EQ(Camera::Main(w), cam) << "an untagged camera is main when no MainCamera exists";
}
