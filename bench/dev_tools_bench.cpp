// The developer tools in a long run: the cost of one new console line after
// 1k to 100k lines, and of one refresh of the frame-rate lows after a minute
// to ten hours of 60 fps frames. Both should stay flat.
#include <benchmark/benchmark.h>

#include <string>

#include "maker/extensions/fps_display.h"
#include "maker/morvo_utils/debug_console.h"
#include "platform/assets/asset_database.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/setup/world_setup.h"

using namespace platform;

namespace {

void LogLine(int i) {
    Log::messageReceived().Raise("frame " + std::to_string(i) + ": a developer line of typical length",
                                 std::string(), i % 7 == 0 ? LogType::Warning : LogType::Log);
}

void BM_ConsoleLineAfterLines(benchmark::State& state) {
    World w;
    if (!SetUpWorld(w, {std::string(GLOOPA_SOURCE_DIR) + "/assets", ""}).empty()) {
        state.SkipWithError("assets did not load");
        return;
    }
    std::string err;
    SceneObject* console = WorldAssets(w).InstantiateTemplate(w, "dev/debug_console", nullptr, &err);
    if (!console) {
        state.SkipWithError(err.c_str());
        return;
    }
    w.Step(1.f / 60.f);
    const int before = static_cast<int>(state.range(0));
    for (int i = 0; i < before; ++i) LogLine(i);
    int i = before;
    for (auto _ : state) LogLine(i++);
    state.SetLabel(std::to_string(before) + " lines before");
}
BENCHMARK(BM_ConsoleLineAfterLines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FpsRefreshAfterMinutes(benchmark::State& state) {
    World w;
    FPSDisplay* fps = w.CreateObject("FPS")->AddComponent<FPSDisplay>();
    w.Step(1.f / 60.f);
    const long long frames = state.range(0) * 60 * 60;
    for (long long f = 0; f < frames; ++f) fps->RecordFrame(f % 97 == 0 ? 0.05f : 1.f / 60.f);
    for (auto _ : state) benchmark::DoNotOptimize(fps->RefreshLowerValues());
    state.SetLabel(std::to_string(state.range(0)) + " min of frames, " +
                   std::to_string(fps->recentFrameTimes.size()) + " kept");
}
BENCHMARK(BM_FpsRefreshAfterMinutes)->Arg(1)->Arg(60)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace
