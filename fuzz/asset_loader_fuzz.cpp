// libFuzzer target: asset files of every kind the game reads. The first byte
// picks the kind, the rest is the file's text:
//   's' a scene (loaded into a world, templates from the shipped assets),
//   'p' settings.json, 'a' an animator controller, 'd' a data table (chapters),
//   'l' a level design, 'm' the chapter database of the scene-per-level flow,
//   'n' the chapter database of the single-scene flow (its level designs are
//   read from the shipped files it names).
// Loading may fail with a message; it must never crash, hang or throw. Every
// reader shares the JSON nesting limit, which the seeds probe from both sides.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/level_management/monoscene/chapter_db.h"
#include "game/level_management/multiscene/chapter_db.h"
#include "game/progress/chapter.h"
#include "game/progress/level_data.h"
#include "platform/anim/animator_controller.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/project_settings.h"
#include "platform/core/json_text.h"
#include "platform/core/world.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

struct Harness {
    fs::path root;
    std::unique_ptr<AssetDatabase> db;
    std::unique_ptr<World> world;

    Harness() {
        // A private copy of the shipped assets: the input becomes one more file in it.
        root = fs::temp_directory_path() / ("gloopa_fuzz_assets_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::copy(fs::path(GLOOPA_SOURCE_DIR) / "assets", root, fs::copy_options::recursive);
        db = std::make_unique<AssetDatabase>(root.string());
        AssetDatabase::SetCurrent(db.get());
        world = std::make_unique<World>();
        ProjectSettings settings;
        if (db->LoadSettings(settings).ok()) settings.Apply(*world);
        world->SetSceneFactory(MakeSceneFactory(*db));
        world->SetBuildList({"Fuzz", "Empty"});
        std::ofstream(root / "scenes" / "Empty.json") << R"({"objects": []})";
    }
    ~Harness() {
        world.reset();
        AssetDatabase::SetCurrent(nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void Write(const fs::path& rel, const std::string& text) {
        std::ofstream(root / rel, std::ios::binary | std::ios::trunc) << text;
    }
};

Harness& H() {
    static Harness h;
    return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char kind = static_cast<char>(data[0]);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    Harness& h = H();
    switch (kind) {
        case 's': {
            h.Write("scenes/Fuzz.json", text);
            h.world->LoadScene("Fuzz");
            h.world->FlushSceneLoads();
            // Leave nothing of it for the next input.
            h.world->LoadScene("Empty");
            h.world->FlushSceneLoads();
            break;
        }
        case 'p': {
            Json j;
            ProjectSettings s;
            if (ParseJsonText(text, "settings.json", j).ok())
                (void)ProjectSettings::FromJson(j, "settings.json", s);
            break;
        }
        case 'a':
            (void)anim::ControllerLibrary::Get().Register("fuzz", text);
            break;
        case 'd': {
            h.Write("data/fuzz.json", text);
            Gloopa::AllChapters chapters;
            (void)h.db->LoadRecord("data/fuzz.json", chapters);
            break;
        }
        case 'l': {
            h.Write("data/fuzz.json", text);
            Gloopa::LevelDesign design;
            (void)h.db->LoadRecord("data/fuzz.json", design);
            break;
        }
        case 'm': {
            h.Write("data/fuzz.json", text);
            Gloopa::MultisceneLevelManagement::ChapterDB db;
            (void)h.db->LoadRecord("data/fuzz.json", db);
            break;
        }
        case 'n': {
            h.Write("data/fuzz.json", text);
            Gloopa::MonosceneLevelManagement::ChapterDB db;
            (void)h.db->LoadRecord("data/fuzz.json", db);
            break;
        }
        default:
            break;
    }
    return 0;
}
