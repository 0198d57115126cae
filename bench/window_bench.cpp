// CPU time of our side of a window frame, without the rasteriser: the world's
// frame (scripts, physics, animation), the draw-list build and the OpenGL
// submission of that list, measured as this thread's CPU time. The GL work is
// finished outside the timed part, so a software rasteriser (Mesa llvmpipe
// under xvfb-run) does not count. Also reports the draw calls of a frame and
// the meshes in its draw list (after culling). The per-frame budget is 2 ms. Skips when
// there is no display.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <cstdio>
#include <map>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/gfx/draw_list.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/renderer.h"
#include "platform/setup/world_setup.h"
#include "platform/window/gl_renderer.h"

using namespace platform;

namespace {

constexpr int kWidth = 720, kHeight = 1280;
const std::string kAssets = std::string(GLOOPA_SOURCE_DIR) + "/assets";

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string error;
    GlWindow() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = std::string("no display: ") + SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window =
            SDL_CreateWindow("window_bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
        if (!context) error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        if (context) SDL_GL_MakeCurrent(window, context);
    }
    ~GlWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// Indices each mesh of the last frame's draw list sent, summed by mesh and
// detail, printed once a run to show where a frame's vertex work goes.
void PrintMeshBreakdown(const char* scene, const FrameDrawList& list) {
    struct Row {
        int copies = 0;
        long long indices = 0;
    };
    std::map<std::string, Row> rows;
    std::map<std::pair<uint64_t, MeshDetail>, long long> sizes;
    for (const auto* draws : {&list.opaque, &list.transparent})
        for (const MeshDraw& d : *draws) {
            auto [it, added] = sizes.try_emplace({d.mesh.Key(), d.detail}, 0);
            if (added) it->second = static_cast<long long>(BuildMesh(d.mesh, d.detail).indices.size());
            std::string name = std::string(TraceName(d.mesh.kind)) +
                               (d.detail == MeshDetail::Coarse ? " coarse" : "") +
                               (d.shader == ShaderKind::Jelly ? " jelly" : "");
            if (d.mesh.kind == MeshKind::RingTile) name += " " + std::to_string(d.mesh.Key() >> 8);
            Row& r = rows[name];
            ++r.copies;
            r.indices += it->second;
        }
    std::fprintf(stderr, "%s: indices by mesh in the draw list\n", scene);
    for (const auto& [name, r] : rows)
        std::fprintf(stderr, "  %-36s %3d x  %6lld\n", name.c_str(), r.copies, r.indices);
}

void WindowFrame(benchmark::State& state, const char* scene) {
    Log::SetStderrLevel(LogType::Error);
    GlWindow gl;
    if (!gl.error.empty()) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    {
        World world;
        if (std::string err = SetUpWorld(world, {kAssets, ""}); !err.empty()) {
            state.SkipWithError(err.c_str());
            return;
        }
        world.input().SetScreenSize(Vec2(kWidth, kHeight));
        if (world.BuildIndexOf(scene) < 0) {
            auto list = world.buildList();
            list.push_back(scene);
            world.SetBuildList(list);
        }
        world.LoadScene(scene);
        world.FlushSceneLoads();
        GlRenderer renderer;
        if (Status s = renderer.Init(kAssets + "/shaders"); !s.ok()) {
            state.SkipWithError(s.message().c_str());
            return;
        }
        FrameDrawList list;
        for (int i = 0; i < 120; ++i) world.Step(1.f / 60.f);  // past the start-up effects
        double worldS = 0, buildS = 0, drawS = 0;
        long long drawCalls = 0, meshes = 0, vertices = 0;
        // Every enabled renderer: what the draw list held before it was culled
        // (one draw call each then).
        long long inScene = 0;
        for (Renderer* r : world.FindObjectsOfType<Renderer>())
            if (r->enabled()) ++inScene;
        for (auto _ : state) {
            const double t0 = ThreadSeconds();
            world.Step(1.f / 60.f);
            const double t1 = ThreadSeconds();
            BuildDrawList(world, Vec2(kWidth, kHeight), list);
            const double t2 = ThreadSeconds();
            renderer.Draw(list, kWidth, kHeight);
            const double t3 = ThreadSeconds();
            state.SetIterationTime(t3 - t0);
            worldS += t1 - t0;
            buildS += t2 - t1;
            drawS += t3 - t2;
            drawCalls += renderer.drawCalls();
            vertices += renderer.vertices();
            meshes += static_cast<long long>(list.opaque.size() + list.transparent.size());
            glFinish();  // the rasteriser's share, untimed
        }
        static std::map<std::string, bool> printed;
        if (!printed[scene]) PrintMeshBreakdown(scene, list);
        printed[scene] = true;
        const double n = static_cast<double>(state.iterations());
        state.counters["world_ms"] = worldS / n * 1e3;
        state.counters["drawlist_ms"] = buildS / n * 1e3;
        state.counters["gl_ms"] = drawS / n * 1e3;
        state.counters["total_ms"] = (worldS + buildS + drawS) / n * 1e3;
        state.counters["draw_calls"] = static_cast<double>(drawCalls) / n;
        state.counters["vertices"] = static_cast<double>(vertices) / n;
        state.counters["meshes_drawn"] = static_cast<double>(meshes) / n;
        state.counters["meshes_in_scene"] = static_cast<double>(inScene);
        renderer.Shutdown();
    }
}

void BM_WindowFrame_Showcase(benchmark::State& state) { WindowFrame(state, "Showcase"); }
void BM_WindowFrame_Level1(benchmark::State& state) { WindowFrame(state, "Level1"); }

}  // namespace

BENCHMARK(BM_WindowFrame_Showcase)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowFrame_Level1)->UseManualTime()->Unit(benchmark::kMillisecond);
