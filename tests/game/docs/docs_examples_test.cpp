// Every JSON example in docs/ loads the way the docs say it does, so the docs
// cannot drift from the loader: scene documents and object placements load as
// scenes (over the project's templates and data), settings and animator
// controllers go through their own readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/shop/skin_catalog.h"
#include "platform/anim/animator_controller.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/project_settings.h"

namespace fs = std::filesystem;

namespace {

struct Example {
    std::string where;  // "docs/<file>:<line>"
    std::string text;
};

std::vector<Example> JsonExamples() {
    std::vector<Example> out;
    for (const auto& entry : fs::directory_iterator(fs::path(GLOOPA_SOURCE_DIR) / "docs")) {
        if (entry.path().extension() != ".md") continue;
        std::ifstream in(entry.path());
        std::string line, text;
        int lineNo = 0, start = 0;
        bool inside = false;
        while (std::getline(in, line)) {
            ++lineNo;
            const size_t at = line.find("```");
            if (at == std::string::npos) {
                if (inside) text += line + "\n";
                continue;
            }
            if (!inside && line.compare(at, 7, "```json") == 0) {
                inside = true;
                start = lineNo + 1;
                text.clear();
            } else if (inside) {
                inside = false;
                out.push_back(
                    {"docs/" + entry.path().filename().string() + ":" + std::to_string(start), text});
            }
        }
    }
    return out;
}

class DocsExamples : public game_testing::GameFixture {
  public:
    fs::path root;
    std::unique_ptr<platform::AssetDatabase> docsDb;

    // An assets folder with the project's templates, data and controllers and
    // a scenes folder of its own, where the examples become scene files.
    void SetUp() override {
        GameFixture::SetUp();
        root = fs::temp_directory_path() / ("gloopa_docs_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        const fs::path assetsDir = fs::path(GLOOPA_SOURCE_DIR) / "assets";
        for (const char* d : {"templates", "data", "animators", "shaders", "settings.json"})
            if (fs::exists(assetsDir / d)) fs::create_symlink(assetsDir / d, root / d);
        docsDb = std::make_unique<platform::AssetDatabase>(root.string());
        world->SetSceneFactory(platform::MakeSceneFactory(*docsDb));
    }
    void TearDown() override {
        GameFixture::TearDown();
        docsDb.reset();
        fs::remove_all(root);
    }

    /// "" when the scene document loads without an error line.
    std::string LoadAsScene(const nlohmann::json& doc, int n) {
        const std::string name = "DocExample" + std::to_string(n);
        std::ofstream(root / "scenes" / (name + ".json")) << doc.dump(1);
        std::vector<std::string> build = world->buildList();
        build.push_back(name);
        world->SetBuildList(build);
        const size_t before = logLines.size();
        const int errors = platform::Log::ErrorCount();
        LoadNow(name);
        if (platform::Log::ErrorCount() == errors) return "";
        return logLines.size() > before ? logLines.back() : "an error was logged";
    }
};

TEST_F(DocsExamples, EveryJsonExampleLoads) {
    const std::vector<Example> examples = JsonExamples();
    ASSERT_GE(examples.size(), 5u) << "the docs hold examples";
    int n = 0;
    for (const Example& e : examples) {
        SCOPED_TRACE(e.where);
        const auto j = nlohmann::json::parse(e.text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            ADD_FAILURE() << "not a JSON object:\n" << e.text;
            continue;
        }
        std::string error;
        if (j.contains("buildList")) {
            platform::ProjectSettings s;
            error = platform::ProjectSettings::FromJson(j, e.where, s).message();
        } else if (j.contains("layers") && j.contains("parameters")) {
            platform::anim::ControllerDef def;
            error = platform::anim::ParseController(j, def).message();
        } else if (j.contains("skins")) {
            std::vector<std::string> errors;
            (void)Gloopa::Shop::SkinCatalog::FromJson(j, e.where, errors);
            if (!errors.empty()) error = errors.front();
        } else if (j.contains("objects")) {
            error = LoadAsScene(j, ++n);
        } else {
            // One object or placement: the scene that holds just it.
            error = LoadAsScene(nlohmann::json{{"objects", nlohmann::json::array({j})}}, ++n);
        }
        EXPECT_EQ(error, "") << e.text;
    }
}

}  // namespace
