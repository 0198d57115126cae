/*
 * Polls the newest modification time under four asset folders and, when it differs from the last
 * one seen or F9 goes down, rebuilds the open scene from its file. The file is first parsed into a
 * definition that is thrown away, and only a clean parse leads to the real load.
 */
#include "app/hot_reload.h"

#include <chrono>

#include "platform/assets/asset_database.h"
#include "platform/assets/json_file.h"
#include "platform/assets/scene_definition.h"
#include "platform/assets/scene_parser.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/setup/world_setup.h"

namespace gloopa_app {

namespace fs = std::filesystem;

namespace {
// Wall-clock seconds between two looks at the folder.
constexpr double kPollSeconds = 0.4;

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// NewestEdit reads root_, so root_ must stay declared before seen_. Starting from the current
// newest time keeps files already on disk from causing a reload at the first poll.
HotReload::HotReload(platform::World& world, std::string assetsRoot)
    : world_(world), root_(std::move(assetsRoot)), seen_(NewestEdit()) {}

fs::file_time_type HotReload::NewestEdit() const {
    // The file clock counts from its own epoch (times now may be negative).
    fs::file_time_type newest = fs::file_time_type::min();
    // With an error code a missing folder skips its loop instead of throwing, and the remaining
    // folders are still scanned.
    std::error_code ec;
    for (const char* sub : {"scenes", "templates", "animators", "data"}) {
        for (fs::recursive_directory_iterator it(fs::path(root_) / sub, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const auto t = it->last_write_time(ec);
            if (!ec && t > newest) newest = t;
        }
        ec.clear();
    }
    return newest;
}

void HotReload::AfterFrame() {
    bool want = world_.input().GetKeyDown(platform::Key::F9);
    const double now = WallSeconds();
    if (now >= nextPoll_) {
        nextPoll_ = now + kPollSeconds;
        const auto newest = NewestEdit();
        if (newest != seen_) {
            // Stored before the reload, so a broken edit is reported once and not again at every
            // poll.
            seen_ = newest;
            want = true;
        }
    }
    if (want) Reload();
}

std::string HotReload::Reload() {
    platform::Scene* active = world_.ActiveScene();
    if (!active) return "no scene is open";
    const std::string name = active->name();
    platform::AssetDatabase& db = platform::WorldAssets(world_);
    // Must come before parsing: the parser gets this same database and could otherwise be served
    // entries cached before the edit.
    db.ClearCache();
    // Read and check the whole scene first: a broken edit leaves the open one alone.
    const std::string file = db.root() + "/scenes/" + name + ".json";
    platform::Json doc;
    platform::Status st = platform::ReadJsonFile(file, "assets/scenes/" + name + ".json", doc);
    platform::SceneDef def;
    if (st.ok()) {
        platform::SceneParser parser(db);
        st = parser.ParseScene(doc, "assets/scenes/" + name + ".json", def);
    }
    if (!st.ok()) {
        platform::Log::Error("Hot reload: " + st.message() + " (the last good " + name + " stays)");
        return st.message();
    }
    platform::Log::Info("Hot reload: " + name);
    world_.LoadScene(name);
    return "";
}

}  // namespace gloopa_app
