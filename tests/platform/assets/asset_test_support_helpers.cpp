/*
 * Registers the test components and record under the names and keys that asset files use, and
 * implements the throw-away folder and the settings helper. A test writes files through TempAssets
 * and then opens an AssetDatabase on its root.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "asset_test_support.h"
#include "platform/assets/asset_database.h"
#include "platform/core/layers.h"

// awakeCount and targetSetAtAwake are left out on purpose of the keys: they are results for the
// tests to read, not settable fields.
GLOOPA_COMPONENT(TestMover, "TestMover") {
    t.Field("speed", &TestMover::speed);
    t.Field("count", &TestMover::count);
    t.Field("label", &TestMover::label);
    t.Field("mode", &TestMover::mode);
    t.Field("offset", &TestMover::offset);
    t.Field("tint", &TestMover::tint);
    t.Field("target", &TestMover::target);
    t.Field("peer", &TestMover::peer);
    t.Field("targets", &TestMover::targets);
    t.Field("table", &TestMover::table);
}

GLOOPA_COMPONENT(TestLifecycle, "TestLifecycle") { t.Field("label", &TestLifecycle::label); }

GLOOPA_RECORD_DEF(TestTable) {
    r.Field("level", &TestTable::level);
    r.Field("title", &TestTable::title);
    r.Field("speeds", &TestTable::speeds);
}

namespace fs = std::filesystem;

// The process id separates test processes running in parallel and the counter separates folders
// within one, as in gloopa_assets_4321_2.
TempAssets::TempAssets() {
    static int counter = 0;
    root_ = (fs::temp_directory_path() /
             ("gloopa_assets_" + std::to_string(::getpid()) + "_" + std::to_string(++counter)))
                .string();
    // An earlier process with the same id may have left a folder behind.
    fs::remove_all(root_);
    fs::create_directories(root_);
}

TempAssets::~TempAssets() {
    std::error_code ec;
    // The error_code overload does not throw on a file system error, which would end the program
    // if it escaped a destructor.
    fs::remove_all(root_, ec);
}

void TempAssets::Write(const std::string& relativePath, const std::string& text) const {
    const fs::path p = fs::path(root_) / relativePath;
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk when Write
    // returns.
    std::ofstream(p, std::ios::binary) << text;
}

void TempAssets::Remove(const std::string& relativePath) const { fs::remove(fs::path(root_) / relativePath); }

void ApplyProjectSettings() {
    platform::ProjectSettings s;
    platform::AssetDatabase db(GLOOPA_SOURCE_DIR "/assets");
    const std::string e = db.LoadSettings(s).message();
    // A failed ASSERT leaves only this function; the calling test goes on, with the names and tags
    // not set.
    ASSERT_EQ(e, "");
    platform::Layers::SetNames(std::vector<std::string>(s.layers.begin(), s.layers.end()));
    platform::Layers::SetTags(s.tags);
}
