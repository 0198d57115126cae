#include "platform/gfx/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/anim/particle_system.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/gfx/blob_shadow.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/sky_settings.h"

using namespace platform;

TEST(DrawList, LastEnabledSkyWinsAndMeshesAreSplitAndSorted) {
    World w;
    SceneObject* cam = w.CreateObject("Cam");
    cam->AddComponent<Camera>();  // at the origin looking along +Z
    auto* skyA = w.CreateObject("SkyA")->AddComponent<SkySettings>();
    auto* skyB = w.CreateObject("SkyB")->AddComponent<SkySettings>();
    skyA->topColor = Color(1, 0, 0, 1);
    skyB->topColor = Color(0, 1, 0, 1);
    skyA->SetEnabled(false);
    skyA->SetEnabled(true);  // enabled after B: A wins

    auto add = [&](const char* name, float z, Color c, const char* shader = "lit") {
        SceneObject* o = w.CreateObject(name);
        o->transform()->SetPosition(Vec3(0, 0, z));
        auto* r = o->AddComponent<MeshRenderer>();
        r->material.shader = shader;
        r->material.SetMainColor(c);
        return r;
    };
    add("Solid", 5, Color(1, 1, 1, 1));
    add("GlassNear", 3, Color(1, 1, 1, 0.5f));
    add("GlassFar", 9, Color(1, 1, 1, 0.5f));
    add("Off", 4, Color(1, 1, 1, 1))->SetEnabled(false);
    SceneObject* jellyObj = w.CreateObject("Jelly");
    jellyObj->transform()->SetPosition(Vec3(0, 0, 6));
    auto* jelly = jellyObj->AddComponent<SkinnedMeshRenderer>();
    jelly->material.SetColor(jelly_props::kMain, Color(0.1f, 0.9f, 0.2f, 1));

    FrameDrawList list;
    BuildDrawList(w, Vec2(540, 960), list);
    ASSERT_TRUE(list.sky.enabled);
    EXPECT_EQ(list.sky.top, Color(1, 0, 0, 1));
    ASSERT_EQ(list.opaque.size(), 2u) << "disabled renderers are left out";
    ASSERT_EQ(list.transparent.size(), 2u);
    EXPECT_FLOAT_EQ(list.transparent[0].depth, 9) << "transparent meshes far to near";
    EXPECT_FLOAT_EQ(list.transparent[1].depth, 3);
    const MeshDraw* j = nullptr;
    for (const MeshDraw& d : list.opaque)
        if (d.shader == ShaderKind::Jelly) j = &d;
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->color, Color(0.1f, 0.9f, 0.2f, 1));
    EXPECT_EQ(j->shadow, Material::DefaultColor("jelly", jelly_props::kShadow));
    EXPECT_GT(j->wobble, 0.f);

    skyA->gameObject()->SetActive(false);
    BuildDrawList(w, Vec2(540, 960), list);
    EXPECT_EQ(list.sky.top, Color(0, 1, 0, 1));
    skyB->SetEnabled(false);
    BuildDrawList(w, Vec2(540, 960), list);
    EXPECT_FALSE(list.sky.enabled);
}

TEST(DrawList, WorldParticlesOnlyAndBlobShadowOnTheSurface) {
    World w;
    w.CreateObject("Cam")->AddComponent<Camera>();
    SceneObject* emitter = w.CreateObject("Emitter");
    emitter->transform()->SetPosition(Vec3(0, 0, 10));
    auto* ps = emitter->AddComponent<ParticleSystem>();
    ps->startSpeed = 0;
    auto* canvasPs = w.CreateObject("CanvasFx")->AddComponent<ParticleSystem>();
    canvasPs->onCanvas = true;
    w.Step(1.f / 60);
    ps->Emit(5);
    canvasPs->Emit(5);
    ASSERT_EQ(ps->particleCount(), 5);

    SceneObject* ball = w.CreateObject("Ball");
    ball->transform()->SetPosition(Vec3(0, 2, 5));
    auto* shadow = ball->AddComponent<BlobShadow>();
    shadow->maxDistance = 4;
    BlobShadow::SetGroundProbe([](const Vec3& from, float maxDist, const SceneObject*, GroundHit& hit) {
        if (from.y - 0.5f > maxDist) return false;
        hit.point = Vec3(from.x, 0.5f, from.z);
        return true;
    });

    FrameDrawList list;
    BuildDrawList(w, Vec2(540, 960), list);
    EXPECT_EQ(list.particles.size(), 5u) << "canvas particles are the UI's to draw";
    ASSERT_EQ(list.shadows.size(), 1u);
    EXPECT_NEAR(list.shadows[0].center.y, 0.5f, 1e-5f);
    const float alphaLow = list.shadows[0].alpha;

    ball->transform()->SetPosition(Vec3(0, 3.5f, 5));  // higher: fainter
    BuildDrawList(w, Vec2(540, 960), list);
    ASSERT_EQ(list.shadows.size(), 1u);
    EXPECT_LT(list.shadows[0].alpha, alphaLow);
    ball->transform()->SetPosition(Vec3(0, 9, 5));  // out of reach: none
    BuildDrawList(w, Vec2(540, 960), list);
    EXPECT_TRUE(list.shadows.empty());
}

// What the camera cannot see stays out of the list: behind it, beside the view,
// past the far plane. A mesh that only reaches into the view by its size stays
// in. Opaque meshes come grouped by shader, then mesh, in creation order inside
// a group, so copies can be drawn in one call.
TEST(DrawList, CullsWhatTheCameraCannotSeeAndGroupsCopies) {
    World w;
    auto* cam = w.CreateObject("Cam")->AddComponent<Camera>();  // at the origin looking along +Z
    cam->farClipPlane = 100;
    std::vector<std::pair<std::string, Vec3>> placed;
    auto add = [&](const char* name, Vec3 at, MeshKind kind, float scale = 1, const char* shader = "lit") {
        SceneObject* o = w.CreateObject(name);
        o->transform()->SetPosition(at);
        o->transform()->SetLocalScale(Vec3(scale));
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = kind;
        r->material.shader = shader;
        placed.push_back({name, at});
    };
    add("BoxA", {0, 0, 5}, MeshKind::Box);
    add("Sphere", {1, 0, 6}, MeshKind::Sphere);
    add("Behind", {0, 0, -5}, MeshKind::Box);
    add("FarOut", {0, 0, 150}, MeshKind::Box);
    add("Beside", {40, 0, 10}, MeshKind::Box);
    add("BigBeside", {40, 0, 11}, MeshKind::Box, 60.f);  // its size reaches into view
    add("BoxB", {0, 1, 7}, MeshKind::Box);
    add("Flat", {0, -1, 8}, MeshKind::Box, 1.f, "unlit");
    auto drawn = [&](const FrameDrawList& list) {
        std::vector<std::string> names;
        for (const MeshDraw& d : list.opaque)
            for (const auto& [name, at] : placed)
                if (Vec3(d.model[3]) == at) names.push_back(name);
        return names;
    };
    FrameDrawList list;
    BuildDrawList(w, Vec2(540, 960), list);
    MeshParams box, sphere;
    sphere.kind = MeshKind::Sphere;
    const std::vector<std::string> expected =
        box.Key() < sphere.Key() ? std::vector<std::string>{"BoxA", "BigBeside", "BoxB", "Sphere", "Flat"}
                                 : std::vector<std::string>{"Sphere", "BoxA", "BigBeside", "BoxB", "Flat"};
    EXPECT_EQ(drawn(list), expected)
        << "the lit boxes together, the lit sphere, then the unlit box; the rest is out of view";

    // Blob shadows and particles out of view are left out too.
    SceneObject* emitter = w.CreateObject("Emitter");
    emitter->transform()->SetPosition(Vec3(0, 0, -10));
    auto* ps = emitter->AddComponent<ParticleSystem>();
    ps->startSpeed = 0;
    w.Step(1.f / 60);
    ps->Emit(3);
    BuildDrawList(w, Vec2(540, 960), list);
    EXPECT_TRUE(list.particles.empty()) << "particles behind the camera";
    cam->transform()->SetRotation(math::Euler(Vec3(0, 180, 0)));  // now looking along -Z
    BuildDrawList(w, Vec2(540, 960), list);
    EXPECT_EQ(list.particles.size(), 3u);
    EXPECT_EQ(drawn(list), (std::vector<std::string>{"Behind", "BigBeside"}))
        << "turned round, it sees what was behind (and the big box, which surrounds it)";
}

// A round lit mesh far enough to stay small on the screen is drawn coarse, the
// same mesh near the camera in full; a jelly keeps every triangle whatever its
// size, and a box has no coarse cut to take. Copies at either detail stay
// apart so each group is one mesh.
TEST(DrawList, SmallRoundMeshesAreDrawnCoarse) {
    World w;
    auto* cam = w.CreateObject("Cam")->AddComponent<Camera>();  // at the origin looking along +Z
    cam->farClipPlane = 500;
    struct Case {
        const char* name;
        MeshKind mesh;
        float z;
        const char* shader;
        ShaderKind kind;
        MeshDetail expected;
    };
    const Case cases[] = {
        {"NearSphere", MeshKind::Sphere, 3, "lit", ShaderKind::Lit, MeshDetail::Full},
        {"FarSphere", MeshKind::Sphere, 60, "lit", ShaderKind::Lit, MeshDetail::Coarse},
        {"NearCoin", MeshKind::Coin, 3, "unlit", ShaderKind::Unlit, MeshDetail::Full},
        {"FarCoin", MeshKind::Coin, 60, "unlit", ShaderKind::Unlit, MeshDetail::Coarse},
        {"FarJelly", MeshKind::Sphere, 60, "jelly", ShaderKind::Jelly, MeshDetail::Full},
        {"FarBox", MeshKind::Box, 61, "lit", ShaderKind::Lit, MeshDetail::Full},
        {"AlsoNearSphere", MeshKind::Sphere, 4, "lit", ShaderKind::Lit, MeshDetail::Full},
        {"AlsoFarSphere", MeshKind::Sphere, 70, "lit", ShaderKind::Lit, MeshDetail::Coarse},
    };
    for (const Case& c : cases) {
        SceneObject* o = w.CreateObject(c.name);
        o->transform()->SetPosition(Vec3(0, 0, c.z));
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = c.mesh;
        r->material.shader = c.shader;
    }
    FrameDrawList list;
    BuildDrawList(w, Vec2(540, 960), list);
    ASSERT_EQ(list.opaque.size(), std::size(cases));
    for (const Case& c : cases) {
        const auto it = std::find_if(list.opaque.begin(), list.opaque.end(), [&](const MeshDraw& d) {
            return d.model[3].z == c.z && d.shader == c.kind;
        });
        ASSERT_NE(it, list.opaque.end()) << c.name;
        EXPECT_EQ(it->detail, c.expected) << c.name;
    }
    // Within the lit spheres the two details come as two runs, not interleaved.
    std::vector<MeshDetail> litSpheres;
    for (const MeshDraw& d : list.opaque)
        if (d.shader == ShaderKind::Lit && d.mesh.kind == MeshKind::Sphere) litSpheres.push_back(d.detail);
    EXPECT_EQ(litSpheres, (std::vector<MeshDetail>{MeshDetail::Full, MeshDetail::Full, MeshDetail::Coarse,
                                                   MeshDetail::Coarse}));

    // A wider screen of the same height changes nothing; a taller one shows the
    // far sphere bigger, past the threshold.
    BuildDrawList(w, Vec2(4000, 960), list);
    EXPECT_EQ(std::count_if(list.opaque.begin(), list.opaque.end(),
                            [](const MeshDraw& d) { return d.detail == MeshDetail::Coarse; }),
              3);
    BuildDrawList(w, Vec2(540, 9600), list);
    EXPECT_EQ(std::count_if(list.opaque.begin(), list.opaque.end(),
                            [](const MeshDraw& d) { return d.detail == MeshDetail::Coarse; }),
              0);
}
