#include "platform/sdk/sqlite_event_store.h"

#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/core/store_commit.h"

namespace platform::sdk {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS sdk_events ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, sdk TEXT NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, "
    "value REAL, params TEXT NOT NULL, frame INTEGER NOT NULL, game_time REAL NOT NULL)";
constexpr const char* kInsert =
    "INSERT INTO sdk_events (sdk, kind, name, value, params, frame, game_time) VALUES (?1, ?2, ?3, ?4, ?5, "
    "?6, ?7)";

std::string Message(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

}  // namespace

std::unique_ptr<SqliteEventStore> SqliteEventStore::Open(const std::string& path, std::string& error) {
    auto s = std::unique_ptr<SqliteEventStore>(new SqliteEventStore());
    s->path_ = path;
    const auto fail = [&](const char* what) {
        error = "Analytics store '" + path + "': " + what + ": " + Message(s->db_);
        return nullptr;
    };
    if (sqlite3_open_v2(path.c_str(), &s->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return fail("cannot open");
    sqlite3_busy_timeout(s->db_, 2000);
    // One committed row per record; WAL keeps those commits cheap.
    if (sqlite3_exec(s->db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(s->db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("cannot set the journal mode");
    if (sqlite3_exec(s->db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("cannot create the table");
    if (sqlite3_prepare_v2(s->db_, kInsert, -1, &s->insert_, nullptr) != SQLITE_OK)
        return fail("cannot prepare the insert");
    return s;
}

bool SqliteEventStore::InstallIn(const std::string& dataDir) {
    std::string error;
    auto store = Open(dataDir + "/analytics.db", error);
    if (!store) {
        Log::Warning(error + "; analytics events of this run are dropped.");
        SdkEvents::SetSink(nullptr);
        return false;
    }
    SdkEvents::SetSink(std::move(store));
    return true;
}

SqliteEventStore::~SqliteEventStore() {
    if (insert_) sqlite3_finalize(insert_);
    if (db_) sqlite3_close(db_);
}

void SqliteEventStore::Write(const SdkRecord& r) {
    // Every value is bound, never spliced into the statement text.
    const std::string params = ParamsToJson(r.params);
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    sqlite3_bind_text(insert_, 1, r.sdk.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 2, r.kind.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 3, r.name.c_str(), -1, SQLITE_TRANSIENT);
    if (r.value)
        sqlite3_bind_double(insert_, 4, *r.value);
    else
        sqlite3_bind_null(insert_, 4);
    sqlite3_bind_text(insert_, 5, params.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert_, 6, r.frame);
    sqlite3_bind_double(insert_, 7, r.time);
    const bool written = sqlite3_step(insert_) == SQLITE_DONE;
    if (!written && !warned_) {
        // A full disk or a locked file loses analytics, not the game: say so once.
        warned_ = true;
        Log::Warning("Analytics store '" + path_ + "': cannot write an event: " + Message(db_));
    }
    sqlite3_reset(insert_);
    if (written) NotifyStoreCommitted();
}

}  // namespace platform::sdk
