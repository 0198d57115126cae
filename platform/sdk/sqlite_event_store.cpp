#include "platform/sdk/sqlite_event_store.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/core/disk_full.h"
#include "platform/core/file_aside.h"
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

bool IsDamage(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

}  // namespace

int SqliteEventStore::Prepare(std::string& what) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        what = "cannot open";
        return rc;
    }
    sqlite3_busy_timeout(db_, 2000);
    // One committed row per record; WAL keeps those commits cheap.
    what = "cannot set the journal mode";
    if ((rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return rc;
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return rc;
    what = "cannot create the table";
    if ((rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) return rc;
    // Damage inside the table shows only when its pages are read.
    what = "cannot read the store";
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(check, 0);
            rc = t && std::string(reinterpret_cast<const char*>(t)) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
        }
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK) return rc;
    what = "cannot prepare the insert";
    rc = sqlite3_prepare_v2(db_, kInsert, -1, &insert_, nullptr);
    // A table of another shape: an SQLite file, but not our store.
    if ((rc & 0xff) == SQLITE_ERROR) return SQLITE_NOTADB;
    return rc;
}

void SqliteEventStore::Close() {
    if (insert_) sqlite3_finalize(insert_);
    if (db_) sqlite3_close(db_);
    insert_ = nullptr;
    db_ = nullptr;
}

void SqliteEventStore::Prune() {
    sincePrune_ = 0;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM sdk_events WHERE id <= (SELECT MAX(id) FROM sdk_events) - ?1",
                           -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(st, 1, maxRows_);
        sqlite3_step(st);  // a failure keeps old rows a while longer; the next prune tries again
    }
    sqlite3_finalize(st);
}

std::unique_ptr<SqliteEventStore> SqliteEventStore::Open(const std::string& path, std::string& error,
                                                         long long maxRows) {
    auto s = std::unique_ptr<SqliteEventStore>(new SqliteEventStore());
    s->path_ = path;
    s->maxRows_ = std::max(1LL, maxRows);
    std::string what;
    int rc = s->Prepare(what);
    if (IsDamage(rc)) {
        // As the preference store does: the damaged file is kept aside and
        // the run starts a new one.
        const std::string why = Message(s->db_);
        s->Close();
        const std::string moved = MoveFileAside(path);
        Log::Error("Analytics store '" + path + "' is damaged (" + why + "); " +
                   (moved.empty() ? std::string("it could not be moved aside")
                                  : "moved it to '" + moved + "' and starting a new store"));
        if (moved.empty()) {
            error = "";
            return nullptr;
        }
        rc = s->Prepare(what);
    }
    if (rc != SQLITE_OK) {
        // A full disk is one line for every store.
        if (IsDiskFullCode(rc) || IsDiskFullAt(path))
            ReportDiskFull(path), error.clear();
        else
            error = "Analytics store '" + path + "': " + what + ": " + Message(s->db_);
        return nullptr;
    }
    s->Prune();
    return s;
}

bool SqliteEventStore::InstallIn(const std::string& dataDir) {
    std::string error;
    auto store = Open(dataDir + "/analytics.db", error);
    if (!store) {
        // (A damaged file that could not be moved aside, or a full disk, was
        // reported already.)
        if (!error.empty()) Log::Warning(error + "; analytics events of this run are dropped.");
        SdkEvents::SetSink(nullptr);
        return false;
    }
    SdkEvents::SetSink(std::move(store));
    return true;
}

SqliteEventStore::~SqliteEventStore() { Close(); }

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
        if (IsDiskFullCode(sqlite3_errcode(db_)))
            ReportDiskFull(path_);
        else
            Log::Warning("Analytics store '" + path_ + "': cannot write an event: " + Message(db_));
    }
    sqlite3_reset(insert_);
    // Trimming the oldest after every tenth of the limit keeps the file
    // within a tenth of it.
    if (++sincePrune_ >= std::max(1LL, maxRows_ / 10)) Prune();
    if (written) NotifyStoreCommitted();
}

}  // namespace platform::sdk
