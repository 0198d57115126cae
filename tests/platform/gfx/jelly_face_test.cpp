// A face on the jelly: meshes under the jelly ride its wobbling surface, so
// the eyes stay on the body while it squashes on a landing and shakes after.
#include <gtest/gtest.h>

#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/draw_list.h"
#include "platform/gfx/renderer.h"

using namespace platform;

TEST(JellyFace, EyeStaysOnTheWobblingSurfaceThroughASquash) {
    World w;
    w.CreateObject("Cam")->AddComponent<Camera>();
    SceneObject* body = w.CreateObject("Sphere");
    body->transform()->SetPosition(Vec3(0, 0, 6));
    auto* jelly = body->AddComponent<SkinnedMeshRenderer>();
    SceneObject* face = w.CreateObject("Face", body->transform());
    face->transform()->SetLocalPosition(Vec3(0, 0.06f, -0.47f));
    SceneObject* eye = w.CreateObject("EyeL", face->transform());
    eye->transform()->SetLocalPosition(Vec3(-0.16f, 0, 0));
    eye->AddComponent<MeshRenderer>()->material.shader = "unlit";
    w.Step(1.f / 60.f);

    // Rest, the landing squash (with the shake a sudden squash starts), a stretch.
    for (Vec3 scale : {Vec3(1), Vec3(1.38f, 0.62f, 1.38f), Vec3(0.86f, 1.2f, 0.86f)}) {
        body->transform()->SetLocalScale(scale);
        for (int f = 0; f < 6; ++f) {
            w.Step(1.f / 60.f);
            FrameDrawList list;
            BuildDrawList(w, Vec2(540, 960), list);
            const MeshDraw* jellyDraw = nullptr;
            const MeshDraw* eyeDraw = nullptr;
            for (const MeshDraw& d : list.opaque) (d.shader == ShaderKind::Jelly ? jellyDraw : eyeDraw) = &d;
            ASSERT_TRUE(jellyDraw && eyeDraw);
            ASSERT_GT(jellyDraw->wobble, 0.f);
            // The surface point under the eye, moved as the shader moves it.
            const Vec3 anchor = body->transform()->InverseTransformPoint(eye->transform()->position());
            const Vec3 normal = glm::normalize(anchor);
            const float wave = JellyWobbleWave(anchor, list.time, jelly->wobbleSpeed);
            const Vec3 surface = Vec3(jellyDraw->model * Vec4(anchor + normal * wave * jellyDraw->wobble, 1));
            const Vec3 drawnEye = Vec3(eyeDraw->model[3]);
            EXPECT_LT(glm::length(drawnEye - surface), 1e-4f)
                << "scale " << scale.x << "," << scale.y << " frame " << f << " wobble " << jellyDraw->wobble;
        }
    }
}
