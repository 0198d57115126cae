// CPU cost of building one frame's draw work (BuildDrawList: camera, sky,
// light, meshes with materials, blob shadows, particles, trail ribbons) for the
// showcase scene. No GL: this is the part of a frame the renderer spends
// before any GL call, measured headless.
#include <benchmark/benchmark.h>

#include "platform/assets/asset_database.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/gfx/draw_list.h"
#include "platform/setup/world_setup.h"

using namespace platform;

namespace {

struct ShowcaseWorld {
    World world;
    bool ok = false;

    explicit ShowcaseWorld(int extraTowers) {
        if (!SetUpWorld(world, {std::string(GLOOPA_SOURCE_DIR) + "/assets", ""}).empty()) return;
        world.SetBuildList({"Showcase"});
        world.LoadScene("Showcase");
        world.FlushSceneLoads();
        SceneObject* tower = world.Find("Tower");
        ok = tower && world.Find("Jelly");
        // Stacked copies stand in for the lower stages of a real level.
        for (int i = 0; ok && i < extraTowers; ++i)
            world.Instantiate(tower, Vec3(0, -6.f * static_cast<float>(i + 1), 0), Quat(1, 0, 0, 0));
        world.RunFor(1.f);  // let trails and particles fill up
    }
};

void BuildShowcase(benchmark::State& state, int extraTowers) {
    ShowcaseWorld s(extraTowers);
    if (!s.ok) {
        state.SkipWithError("showcase scene did not load");
        return;
    }
    FrameDrawList list;
    for (auto _ : state) {
        BuildDrawList(s.world, Vec2(1080, 1920), list);
        benchmark::DoNotOptimize(list.opaque.data());
    }
    state.counters["meshes"] = static_cast<double>(list.opaque.size() + list.transparent.size());
    state.counters["particles"] = static_cast<double>(list.particles.size());
    state.counters["trailTris"] = static_cast<double>(list.trailTriangles.size() / 3);
}

void BM_BuildDrawList_Showcase(benchmark::State& state) { BuildShowcase(state, 0); }
void BM_BuildDrawList_ShowcaseTimes10(benchmark::State& state) { BuildShowcase(state, 9); }

}  // namespace

BENCHMARK(BM_BuildDrawList_Showcase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildDrawList_ShowcaseTimes10)->Unit(benchmark::kMicrosecond);
