// A headless run whose assets are broken ends at once with a non-zero status,
// its JSON line, and one error line per fault naming the file and the place.
#include <gtest/gtest.h>

#include <functional>

#include "gloopa_process.h"

using namespace gloopa_test;
namespace fs = std::filesystem;

namespace {

// Describes one fault to put into a copy of the assets and the error it must cause. An empty file
// name leaves the copy unchanged, for cases where the flags alone cause the fault.
struct BrokenAssetsCase {
    const char* label;
    const char* file;     // under the copied assets folder
    const char* find;     // text replaced in it (first occurrence)
    const char* replace;  // ... by this
    const char* flags;
    const char* message;  // the one error line must contain this
};

// GoogleTest finds this function by argument type and prints the label in its messages; without it
// the struct would appear as raw bytes.
void PrintTo(const BrokenAssetsCase& c, std::ostream* os) { *os << c.label; }

int Count(const std::string& haystack, const std::string& needle) {
    int n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
    return n;
}

// Joins the scratch folder with the parameter support that TEST_P needs. ScratchDir stays free of
// parameters, so the plain test at the end can use it directly.
struct BrokenAssets : ScratchDir, ::testing::WithParamInterface<BrokenAssetsCase> {};

/// A level's tower placed at a position nested 300 arrays deep.
const char* DeepPosition() {
    // The string is static because the case table keeps only the pointer, which must outlive this
    // call. The brackets balance and the text ends in a comma like the text it replaces, so the
    // scene stays well-formed JSON and the depth alone is at fault.
    static const std::string text =
        "\"template\": \"levels/level2\", \"position\": " + std::string(300, '[') + std::string(300, ']') +
        ",";
    return text.c_str();
}

}  // namespace

TEST_P(BrokenAssets, RunEndsAtOnceWithOneErrorAndAFailingStatus) {
    const BrokenAssetsCase& c = GetParam();
    const fs::path assets = dir / "assets";
    // The whole folder is copied, so the edit never touches the shipped assets.
    fs::copy(fs::path(GLOOPA_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    if (*c.file) {
        std::string text = ReadWhole(assets / c.file);
        const size_t at = text.find(c.find);
        // If an asset has changed and the search text is gone, the case stops here instead of
        // running with nothing broken.
        ASSERT_NE(at, std::string::npos) << c.file << " no longer holds " << c.find;
        text.replace(at, std::string(c.find).size(), c.replace);
        // The temporary stream is closed at the end of the statement, so the edited file is
        // complete before the program starts.
        std::ofstream(assets / c.file, std::ios::binary) << text;
    }
    const GloopaRun r = Run(std::string("--headless ") + c.flags + " --assets " + assets.string() +
                            " --data-dir " + (dir / "data").string());
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(Count(r.err, c.message), 1) << r.err;
    // Together with the check above, this means the expected message is the sole error and the
    // fault sets off no further ones.
    EXPECT_EQ(Count(r.err, "[error]"), 1) << "one fault, one line:\n" << r.err;
    EXPECT_EQ(r.err.find("gloopa:"), std::string::npos) << r.err;
    const auto j = r.Summary();
    // The choice goes by the label, so a case whose label contains "settings" skips the summary
    // checks. Renaming a case can change what is checked.
    if (std::string(c.label).find("settings") != std::string::npos) return;  // no world to sum up
    ASSERT_TRUE(j.is_object()) << r.out;
    EXPECT_EQ(j["errors"], 1);
    // The timed cases that get this far allow 60 seconds, so a run that merely waited for its
    // limit would fail here.
    EXPECT_LT(j["game_seconds"].get<double>(), 10.0) << "the run does not go on in front of nothing";
}

// Labels become test names and must be unique and made of letters, digits and underscores. Where a
// message has a '#', the part after it is the path to the faulty value inside the file. The
// misspelt "bulidList" is the fault under test and must stay the same in the replacement and the
// message.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenAssets,
    ::testing::Values(
        BrokenAssetsCase{"missing_scene", "", "", "", "--scene Nowhere --max-seconds 60",
                         "assets/scenes/Nowhere.json: file not found"},
        BrokenAssetsCase{"missing_scene_without_a_time_limit", "", "", "", "--scene Nowhere",
                         "assets/scenes/Nowhere.json: file not found"},
        BrokenAssetsCase{
            "bad_field_in_a_level_template", "templates/levels/level2.json", "\"type\": \"SkySettings\",",
            "\"type\": \"SkySettings\", \"bogusField\": 1,", "--autoplay --max-seconds 60",
            "assets/templates/levels/level2.json#/components/0/bogusField: unknown field 'bogusField'"},
        BrokenAssetsCase{"number_too_large_in_a_scene", "scenes/Level2.json",
                         "\"template\": \"levels/level2\",",
                         "\"template\": \"levels/level2\", \"position\": [0, 1e999, 0],",
                         "--autoplay --max-seconds 60", "assets/scenes/Level2.json: invalid JSON at line"},
        BrokenAssetsCase{"bad_settings", "settings.json", "\"buildList\"", "\"bulidList\"", "--max-seconds 5",
                         "settings.json#/bulidList: unknown key 'bulidList'"},
        // No time limit: an unbuildable level must end the run by itself.
        BrokenAssetsCase{
            "level_design_naming_no_template", "data/level_designs/tower1.json",
            "\"levelTemplate\": \"levels/level1\"", "\"levelTemplate\": \"\"", "--scene GameMono --autoplay",
            "assets/data/level_designs/tower1.json#/levelTemplate: level design 'Tower 1' names no "
            "level template"},
        BrokenAssetsCase{
            "level_design_naming_a_missing_template", "data/level_designs/tower1.json",
            "\"levelTemplate\": \"levels/level1\"", "\"levelTemplate\": \"levels/nowhere\"",
            "--scene GameMono --autoplay",
            "assets/data/level_designs/tower1.json#/levelTemplate: level design 'Tower 1' cannot be "
            "built: missing template 'levels/nowhere' (assets/templates/levels/nowhere.json not "
            "found)"},
        BrokenAssetsCase{"scene_nested_past_the_limit", "scenes/Level2.json",
                         "\"template\": \"levels/level2\",", DeepPosition(), "--autoplay --max-seconds 60",
                         "assets/scenes/Level2.json#/objects/1/position/0/0/0"}),
    [](const auto& tp) { return std::string(tp.param.label); });

TEST_F(ScratchDir, EmptyBuildListEndsTheRunAtOnce) {
    const fs::path assets = dir / "assets";
    fs::copy(fs::path(GLOOPA_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    auto settings = nlohmann::ordered_json::parse(ReadWhole(assets / "settings.json"));
    // The key stays and its value is still an array, so the file is well formed and only the lack
    // of scenes is at fault. The ordered JSON type keeps the other keys in their places when the
    // file is written back.
    settings["buildList"] = nlohmann::ordered_json::array();
    std::ofstream(assets / "settings.json") << settings.dump(1);
    // No time limit: nothing to play must end the run by itself.
    const GloopaRun r =
        Run("--headless --autoplay --assets " + assets.string() + " --data-dir " + (dir / "data").string());
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(Count(r.err, "[error]"), 1) << r.err;
    EXPECT_NE(r.err.find("assets/settings.json#/buildList: the build list is empty"), std::string::npos)
        << r.err;
}
