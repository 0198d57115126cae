// Cost of the UI passes that run over every element: the hit test of a touch
// (UiSystem::Raycast, on every press and release) and, with the window layer,
// the draw pass (DrawUi, every frame). Each is timed for a canvas holding N
// touchable images in a row laid out by a HorizontalLayoutGroup and in a
// plain panel, for N = 1000 and 20000: a pass must cost N times the cost of
// one element, so the 20000 figures should be about twenty times the 1000 ones.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#ifdef GLOOPA_BENCH_UI_DRAW
#include <imgui.h>

#include "platform/window/ui_draw.h"
#endif

using namespace platform;

namespace {

constexpr Vec2 kScreen{540, 960};

/// A canvas with `n` small touchable images under one parent, laid out in a
/// row or not. The touch point used below misses every one of them, so a hit
/// test visits them all.
struct ManyChildren {
    World world;
    explicit ManyChildren(int n, bool row) {
        Log::SetStderrLevel(LogType::Error);
        world.input().SetScreenSize(kScreen);
        SceneObject* root = world.CreateObject("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        SceneObject* parent = world.CreateObject("Parent", root->transform());
        auto* prt = parent->AddComponent<RectTransform>();
        prt->sizeDelta = Vec2(500, 100);
        prt->anchoredPosition = Vec2(0, 300);
        if (row) parent->AddComponent<HorizontalLayoutGroup>()->spacing = 1.f;
        for (int i = 0; i < n; ++i) {
            SceneObject* c = world.CreateObject("Cell", parent->transform());
            auto* rt = c->AddComponent<RectTransform>();
            rt->sizeDelta = Vec2(2, 2);
            rt->anchoredPosition = Vec2(static_cast<float>(i % 200), 0);
            c->AddComponent<Image>();
        }
        world.Step(1.f / 60.f);  // wake everything, create the UI system
    }
};

void HitTest(benchmark::State& state, bool row) {
    ManyChildren scene(static_cast<int>(state.range(0)), row);
    UiSystem& ui = scene.world.System<UiSystem>();
    for (auto _ : state) {
        UiSystem::Hit hit = ui.Raycast(Vec2(5, 5));  // bottom-left corner: nothing there
        benchmark::DoNotOptimize(hit.target);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UiHitTestRow(benchmark::State& state) { HitTest(state, true); }
void BM_UiHitTestPanel(benchmark::State& state) { HitTest(state, false); }
BENCHMARK(BM_UiHitTestRow)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiHitTestPanel)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

#ifdef GLOOPA_BENCH_UI_DRAW
// The draw pass into a Dear ImGui draw list, with no window and no GL: the
// list is built and thrown away.
void Draw(benchmark::State& state, bool row) {
    ManyChildren scene(static_cast<int>(state.range(0)), row);
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(kScreen.x, kScreen.y);
    // As the OpenGL back end does: lists past 64k vertices are split.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    for (auto _ : state) {
        ImGui::NewFrame();
        ui::DrawUi(scene.world, kScreen);
        ImGui::Render();
    }
    ImGui::DestroyContext();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UiDrawRow(benchmark::State& state) { Draw(state, true); }
void BM_UiDrawPanel(benchmark::State& state) { Draw(state, false); }
BENCHMARK(BM_UiDrawRow)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiDrawPanel)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
