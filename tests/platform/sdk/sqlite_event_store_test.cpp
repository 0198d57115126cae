// The SDKs' records in an SQLite file: every value stored as given (bound, not
// spliced into SQL), parameters in order, rows kept across reopening.
#include "platform/sdk/sqlite_event_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/sdk/analytics_sdk.h"

using namespace platform::sdk;
namespace fs = std::filesystem;

namespace {

// One stored event as read back. hasValue is kept apart from value because sqlite3_column_double
// returns 0 for NULL, which would look like a real value of 0.
struct Row {
    std::string sdk, kind, name, params;
    bool hasValue;
    double value;
};

// Reads through its own connection instead of the store, so the tests see what is really in the
// file. Read-only mode also means a missing file is a failure here and is not created. Rows come
// in id order, and a failed open gives an empty list.
std::vector<Row> ReadRows(const std::string& path) {
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path;
        // SQLite usually hands out a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT sdk, kind, name, params, value FROM sdk_events ORDER BY id", -1,
                                 &st, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    // If prepare failed, st is null and the loop is skipped. Finalizing a null statement does
    // nothing, so the cleanup below serves both cases.
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        const auto text = [st](int i) {
            // The text belongs to SQLite and lasts only until the next step, hence the copy. These
            // four columns must not be NULL, since a std::string cannot be built from a null
            // pointer.
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        };
        rows.push_back({text(0), text(1), text(2), text(3), sqlite3_column_type(st, 4) != SQLITE_NULL,
                        sqlite3_column_double(st, 4)});
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

struct StoreTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests within one process share the name, so the folder is emptied first.
        dir = fs::temp_directory_path() / ("gloopa_sdk_store_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The sink goes first, so that an installed store has closed its file before the folder is
        // deleted.
        SdkEvents::SetSink(nullptr);
        fs::remove_all(dir);
    }
};

}  // namespace

TEST_F(StoreTest, KeepsEveryValueAsGivenAndInOrder) {
    const std::string path = (dir / "events.db").string();
    // Pasted into an INSERT, this text would close the statement and drop the table. Reading it
    // back unchanged shows that it was handled as data.
    const std::string hostile = "Robert'); DROP TABLE sdk_events; --";
    {
        // The enclosing block destroys the store, which closes the file before it is opened a
        // second time.
        std::string error;
        auto store = SqliteEventStore::Open(path, error);
        ASSERT_TRUE(store) << error;
        SdkRecord a{kSocialSdk,
                    "app_event",
                    hostile,
                    std::nullopt,
                    {{"z first", std::string("it's \"quoted\"")}, {"a second", int32_t{-7}}, {"m", 2.5}}};
        SdkRecord b{kAnalyticsSdk, "design", "Tapped Next", 3.0, {}};
        store->Write(a);
        store->Write(b);
    }
    {
        // Reopening appends to what is there.
        std::string error;
        auto store = SqliteEventStore::Open(path, error);
        ASSERT_TRUE(store) << error;
        store->Write(SdkRecord{kAnalyticsSdk, "initialize", "", std::nullopt, {}});
    }
    const std::vector<Row> rows = ReadRows(path);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, hostile);
    EXPECT_EQ(rows[0].sdk, "social");
    // The keys stay in the order given, z before a before m, and are not sorted. The inner quotes
    // are escaped, and the integer and the fraction keep their own number forms.
    EXPECT_EQ(rows[0].params, R"({"z first":"it's \"quoted\"","a second":-7,"m":2.5})");
    EXPECT_FALSE(rows[0].hasValue);
    EXPECT_EQ(rows[1].name, "Tapped Next");
    EXPECT_TRUE(rows[1].hasValue);
    EXPECT_EQ(rows[1].value, 3.0);
    EXPECT_EQ(rows[2].kind, "initialize");
}

TEST_F(StoreTest, InstalledInTheDataFolderItReceivesTheSdkCalls) {
    // InstallIn takes a folder, opens analytics.db inside it and makes that store the sink, so the
    // call below needs no reference to the store.
    ASSERT_TRUE(SqliteEventStore::InstallIn(dir.string()));
    AnalyticsSdk::AddResourceEvent(ResourceFlowType::Sink, "Currency", 10.f, "coins", "skin");
    SdkEvents::SetSink(nullptr);  // closes the file
    const std::vector<Row> rows = ReadRows((dir / "analytics.db").string());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].kind, "resource");
    EXPECT_EQ(rows[0].name, "Sink");
    // The flow type becomes the record's name and the other arguments become its parameters, in
    // call order. The amount stays a floating-point number and is written as 10.0, not 10.
    EXPECT_EQ(rows[0].params, R"({"currency":"Currency","amount":10.0,"itemType":"coins","itemId":"skin"})");
}

TEST_F(StoreTest, AFolderThatCannotHoldTheStoreIsReportedOnceAndEventsAreDropped) {
    std::vector<std::string> lines;
    // Only the address of key matters: it identifies this listener for Remove. The listener holds
    // a reference to lines, so it must be removed before lines goes out of scope.
    const int key = 0;
    platform::Log::messageReceived().Add(
        &key, [&](const std::string& text, const std::string&, platform::LogType t) {
            if (t == platform::LogType::Warning) lines.push_back(text);
        });
    const int errorsBefore = platform::Log::ErrorCount();
    // SQLite can create a file but not the folders above it, so two missing levels make the open
    // fail. The event sent afterwards finds no sink and must not add a second warning.
    EXPECT_FALSE(SqliteEventStore::InstallIn((dir / "missing" / "deeper").string()));
    AnalyticsSdk::AddDesignEvent("nowhere");
    platform::Log::messageReceived().Remove(&key);
    EXPECT_EQ(SdkEvents::Sink(), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("analytics.db"), std::string::npos) << lines[0];
    EXPECT_EQ(platform::Log::ErrorCount(), errorsBefore) << "analytics never counts as a game error";
}

namespace {
/// Error lines logged while `f` runs.
std::vector<std::string> ErrorsDuring(const std::function<void()>& f) {
    std::vector<std::string> lines;
    const int key = 0;
    platform::Log::messageReceived().Add(
        &key, [&](const std::string& text, const std::string&, platform::LogType t) {
            if (t == platform::LogType::Error) lines.push_back(text);
        });
    // The listener is attached only around this call, so errors logged earlier or later are not
    // counted.
    f();
    platform::Log::messageReceived().Remove(&key);
    return lines;
}
}  // namespace

// Whatever the kind of damage, Open must still return a working store. The old file is renamed
// with a .corrupt-1 suffix, untouched, and exactly one error names both paths.
TEST_F(StoreTest, ADamagedFileIsMovedAsideWithOneErrorAndANewStoreStarts) {
    struct Case {
        const char* label;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"garbage", [](const std::string& p) { std::ofstream(p) << "not a database at all, just text\n"; }},
        {"another table of that name",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             // This is a valid SQLite file whose sdk_events table lacks the store's columns, so a
             // check that the file is a database would not be enough to catch it.
             sqlite3_exec(db, "CREATE TABLE sdk_events (x INTEGER)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"header of a store, pages missing",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(
                 db,
                 "CREATE TABLE filler (t TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                 "FROM n WHERE i < 2000) INSERT INTO filler SELECT hex(randomblob(40)) FROM n",
                 nullptr, nullptr, nullptr);
             sqlite3_close(db);
             // The 2000 rows hold 80 hex characters each, about 160,000 bytes of text. Cutting the
             // file to 8192 bytes keeps the header, which still describes a much larger database.
             fs::resize_file(p, 8192);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // An empty folder for each case makes the number of the moved file start again at 1.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string path = (dir / "analytics.db").string();
        c.make(path);
        // The size is taken before Open, which moves the damaged file away from this path.
        const auto before = fs::file_size(path);
        std::unique_ptr<SqliteEventStore> store;
        std::string error;
        const auto errors = ErrorsDuring([&] { store = SqliteEventStore::Open(path, error); });
        ASSERT_TRUE(store) << error;
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("'" + path + "' is damaged"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("moved it to '" + path + ".corrupt-1'"), std::string::npos) << errors[0];
        EXPECT_EQ(fs::file_size(path + ".corrupt-1"), before) << "the old file is kept as it was";
        store->Write(SdkRecord{kAnalyticsSdk, "design", "after", std::nullopt, {}});
        // Closing the store here lets the next Open start from a finished file. That Open must log
        // nothing, which shows that the replacement is sound and the recovery does not repeat.
        store.reset();
        EXPECT_EQ(ReadRows(path).size(), 1u);
        EXPECT_TRUE(ErrorsDuring([&] { store = SqliteEventStore::Open(path, error); }).empty());
        EXPECT_TRUE(store) << error;
    }
}

// The limit may be exceeded a little while the store is open, here by up to 10 rows, but opening
// trims to it exactly. With 250 records and a limit of 100, e150 to e249 remain.
TEST_F(StoreTest, KeepsTheNewestRecordsUpToItsLimit) {
    const std::string path = (dir / "analytics.db").string();
    const auto record = [](int i) {
        return SdkRecord{kAnalyticsSdk, "design", "e" + std::to_string(i), std::nullopt, {}};
    };
    {
        std::string error;
        auto store = SqliteEventStore::Open(path, error, 100);
        ASSERT_TRUE(store) << error;
        for (int i = 0; i < 250; ++i) store->Write(record(i));
        // The store is still open here, so this also shows that written rows are visible to
        // another connection without closing it.
        const std::vector<Row> rows = ReadRows(path);
        EXPECT_GE(rows.size(), 100u);
        EXPECT_LE(rows.size(), 110u) << "trimmed as the run goes on, not only at the next start";
        EXPECT_EQ(rows.back().name, "e249");
    }
    std::string error;
    auto store = SqliteEventStore::Open(path, error, 100);
    ASSERT_TRUE(store) << error;
    const std::vector<Row> rows = ReadRows(path);
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows.front().name, "e150");
    EXPECT_EQ(rows.back().name, "e249");
}
