/*
 * Writes small JSON files to a temporary folder and loads them through an AssetDatabase, checking
 * both the values read and the exact wording of errors. An empty message means success. The last
 * test works on the process-wide current database instead, and has to put it back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "asset_test_support.h"
#include "platform/assets/asset_database.h"

using namespace platform;

TEST(DataAssets, RecordReadsAndKeepsUnsetFields) {
    TempAssets folder;
    folder.Write("data/table.json", R"({"level": 4, "speeds": [1, 2.5]})");
    AssetDatabase db(folder.root());
    TestTable t;
    t.title = "kept";
    ASSERT_EQ(db.LoadRecord("data/table.json", t).message(), "");
    EXPECT_EQ(t.level, 4);
    EXPECT_EQ(t.title, "kept");
    EXPECT_EQ(t.speeds, (std::vector<float>{1, 2.5f}));
}

TEST(DataAssets, ErrorsNameTheFileAndPlace) {
    TempAssets folder;
    folder.Write("data/bad_list.json", R"({"level": 1, "speeds": [1, "fast"]})");
    folder.Write("data/bad_key.json", R"({"levle": 1})");
    folder.Write("data/bad_json.json", "{\"level\": 1\n\"title\": 2}");
    folder.Write("data/huge_double.json", "{\"level\": 1,\n \"speeds\": [1e999]}");
    // 4e38 fits a double but not a float (about 3.4e38 at most), so it parses and is refused only
    // when the field is read. That is why its message has a place in the document, while 1e999
    // gets a line and column.
    folder.Write("data/huge_float.json", R"({"speeds": [0.5, 4e38]})");
    // Past the nesting limit: the reader stops at the 257th level.
    folder.Write("data/deep.json", "{\"speeds\": " + std::string(300, '[') + std::string(300, ']') + "}");
    std::string deep = "assets/data/deep.json#/speeds";
    // The object is level 1 and the speeds array level 2, so level 257 lies 255 steps further in.
    for (int i = 0; i < 255; ++i) deep += "/0";
    deep += ": nested deeper than 256 levels";
    AssetDatabase db(folder.root());
    // Holds plain pointers, so `deep` must not change or go away while the table is in use.
    const std::pair<const char*, const char*> cases[] = {
        {"data/deep.json", deep.c_str()},
        {"data/bad_list.json", "assets/data/bad_list.json#/speeds/1: expected a number"},
        {"data/bad_key.json", "assets/data/bad_key.json#: unknown field 'levle'"},
        {"data/bad_json.json", "assets/data/bad_json.json: invalid JSON at line 2, column"},
        {"data/none.json", "assets/data/none.json: file not found"},
        {"data/huge_double.json",
         "assets/data/huge_double.json: invalid JSON at line 2, column 13: number out of range: '1e999'"},
        {"data/huge_float.json", "assets/data/huge_float.json#/speeds/1: number out of range"},
    };
    for (auto [path, expected] : cases) {
        TestTable t;
        const std::string e = db.LoadRecord(path, t).message();
        // Only the start is compared, which lets a case leave out details such as the column of a
        // syntax error.
        EXPECT_EQ(e.substr(0, std::string(expected).size()), expected) << e;
    }
}

TEST(DataAssets, PathsThatWouldLeaveTheFolderAreRefused) {
    TempAssets folder;
    folder.Write("data/ok.json", "{}");
    AssetDatabase db(folder.root());
    Json j;
    EXPECT_EQ(db.LoadJson("data/ok.json", j).message(), "");
    // Backslashes, doubled slashes, a leading dot, a trailing slash and the empty path are refused
    // too, not just paths that climb out.
    for (const char* path : {"../settings.json", "data/../../x.json", "/etc/passwd", "data\\ok.json",
                             "data//ok.json", "./data/ok.json", "", "data/ok.json/"}) {
        const std::string e = db.LoadJson(path, j).message();
        EXPECT_NE(e.find("is not a path inside assets/"), std::string::npos) << path << ": " << e;
    }
}

TEST(DataAssets, CurrentDatabaseIsTheOneTheAppSets) {
    EXPECT_EQ(&Assets(), &AssetDatabase::Current());
    ProjectSettings s;
    EXPECT_EQ(Assets().LoadSettings(s).message(), "")
        << "the default database finds the project's assets folder";
    AssetDatabase mine("/somewhere/else");
    AssetDatabase::SetCurrent(&mine);
    EXPECT_EQ(&Assets(), &mine);
    // `mine` is a local, so the global pointer has to be reset before the test ends or it would
    // dangle.
    AssetDatabase::SetCurrent(nullptr);
    EXPECT_NE(&Assets(), &mine);
}
