// Loading a 300-object scene file: parse, check, create, resolve references,
// wake (and the previous copy's destruction, as a level change does), in one
// frame of the world.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/asset_database.h"
#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace {

// Carried by the group roots and, through the template, by the tiles; its float, int, vector and
// object reference make a load read four kinds of field.
class BenchMover : public platform::Component {
  public:
    float speed = 1;
    int count = 0;
    platform::Vec3 offset{0};
    platform::Ref<platform::SceneObject> target;
};

}  // namespace

// The names given here must match the keys that WriteAssets puts into the JSON.
GLOOPA_COMPONENT(BenchMover, "BenchMover") {
    t.Field("speed", &BenchMover::speed);
    t.Field("count", &BenchMover::count);
    t.Field("offset", &BenchMover::offset);
    t.Field("target", &BenchMover::target);
}

namespace {

namespace fs = std::filesystem;

constexpr int kGroups = 20;
constexpr int kTilesPerGroup = 14;  // 20 roots + 20 * 14 tiles = 300 objects

// Returns the asset root, which the caller deletes. The process id in its name keeps benchmark
// processes running side by side from sharing files.
std::string WriteAssets() {
    const fs::path root = fs::temp_directory_path() / ("gloopa_scene_bench_" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates");
    std::ofstream(root / "templates" / "tile.json")
        << R"({"name": "Tile", "components": [{"type": "BenchMover", "speed": 2, "offset": [0, 1, 0]}]})";
    // This stream is flushed and closed when the function returns, so the scene file is complete
    // before the first load reads it.
    std::ofstream scene(root / "scenes" / "Bench.json");
    scene << "{\"objects\": [\n";
    for (int g = 0; g < kGroups; ++g) {
        // The comma goes before each group but the first, as JSON allows no trailing one. Group 3,
        // for example, sits at y = -12, overrides count with 3 and targets Group3/Tile3, a child
        // from its own ring, so the reference can resolve only once the children exist.
        scene << (g ? ",\n" : "") << "{\"name\": \"Group" << g << "\", \"position\": [0, " << -4 * g
              << ", 0], \"components\": [{\"type\": \"BenchMover\", \"target\": \"Group" << g
              << "/Tile3\"}], \"children\": [{\"ring\": {\"template\": \"tile\", \"count\": "
              << kTilesPerGroup
              << ", \"radius\": 2, \"namePrefix\": \"Tile\"}, \"overrides\": {\".:BenchMover\": {\"count\": "
              << g << "}}}]}";
    }
    scene << "\n]}\n";
    return root.string();
}

void BM_LoadScene300Objects(benchmark::State& state) {
    const std::string root = WriteAssets();
    platform::AssetDatabase db(root);
    platform::World world;
    world.SetBuildList({"Bench"});
    std::string error;
    // Each load overwrites error, so after the loop it holds the last load's message, empty on
    // success.
    world.SetSceneFactory([&](platform::World& w, platform::Scene& s) {
        error = db.LoadSceneInto(w, s, s.name()).message();
        return error;
    });
    size_t objects = 0;
    for (auto _ : state) {
        // The load runs at the end of the frame, as in the game (the frame
        // also compacts the world's component list).
        world.LoadScene("Bench");
        world.Step(1.f / 60);
        objects = world.ActiveScene()->ObjectCount();
    }
    // 20 * (14 + 1) = 300, so a load that reports no error but creates too few objects is caught
    // as well.
    if (!error.empty() || objects != kGroups * (kTilesPerGroup + 1))
        state.SkipWithError(("scene did not load: " + error).c_str());
    state.counters["objects"] = static_cast<double>(objects);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(objects));
    fs::remove_all(root);
}
BENCHMARK(BM_LoadScene300Objects)->Unit(benchmark::kMillisecond);

}  // namespace
