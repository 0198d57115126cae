#include "platform/core/prefs.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>

#include "platform/core/disk_full.h"
#include "platform/core/file_aside.h"
#include "platform/core/log.h"
#include "platform/core/store_commit.h"
#include "platform/core/world.h"

namespace platform {

namespace {

// The browser build's SQLite has no WAL (no shared memory there): its commits
// go through a rollback journal, which the data folder's write-back never sees
// half-done (it runs after the commit).
#ifdef __EMSCRIPTEN__
constexpr const char* kJournalModePragma = "PRAGMA journal_mode=DELETE";
constexpr const char* kJournalMode = "delete";
#else
constexpr const char* kJournalModePragma = "PRAGMA journal_mode=WAL";
constexpr const char* kJournalMode = "wal";
#endif

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ival INTEGER, fval REAL, sval TEXT)";

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// SQLite's primary result codes tell what is really wrong with a file.
bool IsCorruption(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }
bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

/// "file:" URI of a path, with the characters a URI gives meaning to escaped.
std::string FileUri(const std::string& path) {
    std::string out = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

std::unique_ptr<Prefs> Prefs::InMemory() { return std::unique_ptr<Prefs>(new Prefs()); }

std::unique_ptr<Prefs> Prefs::Open(const std::string& path) {
    auto p = std::unique_ptr<Prefs>(new Prefs());
    p->path_ = path;
    std::string why;
    const OpenResult r = p->OpenFile(why);
    if (r == OpenResult::Ok) return p;
    if (p->db_) sqlite3_close(p->db_);
    p->db_ = nullptr;
    const std::string store = "Preference store '" + path + "'";
    // A full disk is said once for every store (the memory copy carries the run).
    if (r != OpenResult::Corrupt && r != OpenResult::Busy && IsDiskFullAt(path) && ReportDiskFull(path))
        return p;
    switch (r) {
        case OpenResult::Ok:
            break;
        case OpenResult::ReadOnly:
            Log::Warning(store + " cannot be written (" + why + "); playing from what it holds, " +
                         "but progress will not be kept.");
            return p;
        case OpenResult::Busy:
            Log::Warning(store + " is in use by another process (" + why + "); " +
                         (p->values_.empty() ? std::string("playing without it this run")
                                             : std::string("playing from what it holds")) +
                         ", and progress will not be kept. The file is left as it is.");
            return p;
        case OpenResult::CannotCreate:
            Log::Warning(store + " cannot be created (" + why + "); progress will not be kept.");
            return p;
        case OpenResult::Corrupt:
            break;
    }
    // Rows the damaged file still gave up are carried into the fresh store.
    const auto salvaged = std::move(p->values_);
    p->values_.clear();
    const std::string moved = MoveFileAside(path);
    Log::Error(store + " is damaged (" + why + "); " +
               (moved.empty() ? std::string("it could not be moved aside") : "moved it to '" + moved + "'") +
               (salvaged.empty() ? std::string(" and starting with an empty store.")
                                 : " and starting a new store with the " + std::to_string(salvaged.size()) +
                                       " values it still held."));
    std::string again;
    if (p->OpenFile(again) != OpenResult::Ok) {
        // Already reported once; the run goes on with the memory copy.
        if (p->db_) sqlite3_close(p->db_);
        p->db_ = nullptr;
        p->values_.clear();
    }
    for (const auto& [key, value] : salvaged) p->Write(key, value);
    return p;
}

std::unique_ptr<Prefs> Prefs::OpenForReading(const std::string& path) {
    auto p = std::unique_ptr<Prefs>(new Prefs());
    p->path_ = path;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return p;
    // A read-only connection still sees what the owner has committed to its
    // log but not yet copied into the file.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        rc = p->ReadAll(db);
    }
    if (db) sqlite3_close(db);
    if (rc != SQLITE_OK) p->ReadImmutable();  // the file as it lies, or nothing
    return p;
}

Prefs::~Prefs() {
    if (db_) sqlite3_close(db_);
}

Prefs::OpenResult Prefs::OpenFile(std::string& why) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(path_, ec);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = sqlite3_errstr(rc);
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        if (!existed) return OpenResult::CannotCreate;
        return ReadImmutable() ? OpenResult::ReadOnly : OpenResult::CannotCreate;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Whatever cannot be written is still read, so the player keeps their progress.
    auto readOnly = [&](const std::string& reason) {
        why = reason;
        const int readRc = ReadAll(db_);
        if (readRc == SQLITE_OK) return OpenResult::ReadOnly;
        if (IsCorruption(readRc)) {
            why = sqlite3_errstr(readRc);
            return OpenResult::Corrupt;
        }
        if (IsBusy(readRc)) {
            why = sqlite3_errstr(readRc);
            return OpenResult::Busy;
        }
        values_.clear();
        return ReadImmutable() ? OpenResult::ReadOnly : OpenResult::CannotCreate;
    };
    if (sqlite3_db_readonly(db_, "main") == 1) return readOnly("the file is read-only");

    // Each write is its own committed transaction. WAL keeps that cheap; FULL
    // syncs the log on every commit, so neither a killed process nor a power
    // cut loses a save that was reported written (writes are a few per level).
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, kJournalModePragma, -1, &st, nullptr);
    std::string mode;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* m = sqlite3_column_text(st, 0);
            mode = m ? reinterpret_cast<const char*>(m) : "";
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    if (IsCorruption(rc)) {
        why = sqlite3_errstr(rc);
        return OpenResult::Corrupt;
    }
    if (IsBusy(rc)) {
        // Switching to WAL needs the file to itself, which another process
        // that only reads it denies; reading is still allowed.
        why = sqlite3_errstr(rc);
        if (ReadAll(db_) != SQLITE_OK) values_.clear();
        return OpenResult::Busy;
    }
    // SQLite keeps the old mode when it cannot create the log beside the file.
    if (rc != SQLITE_OK || mode != kJournalMode) return readOnly("its folder is not writable");
    rc = Exec(db_, "PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK) rc = Exec(db_, kSchema);
    if (rc == SQLITE_OK) rc = ReadAll(db_);
    if (rc == SQLITE_OK) {
        // The check reports damage as rows of text, not as a result code. The
        // full check also compares the key index with the table: a store whose
        // index disagrees would send a write to another key's row. The store is
        // a handful of rows, so the full check costs nothing.
        rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &st, nullptr);
        if (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            if (!t || std::string(reinterpret_cast<const char*>(t)) != "ok") rc = SQLITE_CORRUPT;
        } else if (rc == SQLITE_OK) {
            rc = sqlite3_errcode(db_);
        }
        sqlite3_finalize(st);
    }
    if (rc != SQLITE_OK) {
        why = sqlite3_errstr(rc);
        if (IsBusy(rc)) return OpenResult::Busy;
        if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_CANTOPEN) return readOnly(why);
        // Anything else (damage, or an SQLite file that is not our store) is
        // a file the game cannot use: it is moved aside.
        if (!IsCorruption(rc)) why = std::string("not a preference store: ") + sqlite3_errmsg(db_);
        return OpenResult::Corrupt;
    }
    // Another process may hold the write lock although reading works (WAL):
    // find out now rather than at the first save. (Not a commit of ours:
    // nothing is written.)
    rc = Exec(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
    if (IsBusy(rc)) {
        why = sqlite3_errstr(rc);
        return OpenResult::Busy;
    }
    if (rc != SQLITE_OK) {
        why = sqlite3_errstr(rc);
        return OpenResult::ReadOnly;
    }
    return OpenResult::Ok;
}

int Prefs::ReadAll(sqlite3* db) {
    values_.clear();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, ival, fval, sval FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!k) continue;
        switch (sqlite3_column_int(st, 1)) {
            case 0:
                values_[k] = sqlite3_column_int(st, 2);
                break;
            case 1:
                values_[k] = static_cast<float>(sqlite3_column_double(st, 3));
                break;
            default: {
                const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
                values_[k] = std::string(s ? s : "");
            }
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        values_.clear();
        return rc;
    }
    return SQLITE_OK;
}

bool Prefs::ReadImmutable() {
    // A WAL file in a folder we cannot write cannot be opened the usual way
    // (SQLite needs its shared-memory file beside it); read the file as it is.
    sqlite3* ro = nullptr;
    const int rc = sqlite3_open_v2((FileUri(path_) + "?immutable=1").c_str(), &ro,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    const bool ok = rc == SQLITE_OK && ReadAll(ro) == SQLITE_OK;
    if (ro) sqlite3_close(ro);
    if (!ok) values_.clear();
    return ok;
}

void Prefs::WriteFailed(const std::string& what) {
    // One line for the fault; from here on the memory copy carries the run.
    // Closing the file rolls back a group left open: none of it is kept.
    if (IsDiskFullCode(sqlite3_errcode(db_)))
        ReportDiskFull(path_);
    else
        Log::Warning("Preference store '" + path_ + "': cannot " + what + " (" + sqlite3_errmsg(db_) +
                     "); progress from now on will not be kept.");
    sqlite3_close(db_);
    db_ = nullptr;
    groupDepth_ = 0;
}

// A savepoint opened outside a transaction starts one, and releasing the
// outermost savepoint commits it: nesting comes for free.
bool Prefs::BeginGroup() {
    if (!db_) return false;
    if (Exec(db_, "SAVEPOINT prefs_group") != SQLITE_OK) {
        WriteFailed("begin a save");
        return false;
    }
    ++groupDepth_;
    return true;
}

void Prefs::EndGroup() {
    if (!db_ || groupDepth_ == 0) return;
    if (Exec(db_, "RELEASE prefs_group") != SQLITE_OK) {
        WriteFailed(groupDepth_ == 1 ? "commit a save" : "end a group of writes");
        return;
    }
    if (--groupDepth_ > 0) return;
    // The commit is on file: this is the one place every commit ends.
    ++commits_;
    for (const auto& hook : afterCommit_) hook();
    NotifyStoreCommitted();  // (the browser writes the data folder back)
}

void Prefs::Write(const std::string& key, const Value& v) {
    values_[key] = v;
    Group group(*this);
    if (!group.open) return;
    sqlite3_stmt* st = nullptr;
    const char* sql =
        "INSERT INTO prefs (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT(key) DO UPDATE SET kind=excluded.kind, ival=excluded.ival, fval=excluded.fval, "
        "sval=excluded.sval";
    int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, static_cast<int>(v.index()));
        if (auto* i = std::get_if<int>(&v)) sqlite3_bind_int(st, 3, *i);
        if (auto* f = std::get_if<float>(&v)) sqlite3_bind_double(st, 4, *f);
        if (auto* s = std::get_if<std::string>(&v))
            sqlite3_bind_text(st, 5, s->c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) WriteFailed("write key '" + key + "'");
}

int Prefs::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return fallback;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

void Prefs::SetInt(const std::string& key, int value) { Write(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Write(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Write(key, value); }
bool Prefs::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void Prefs::DeleteKey(const std::string& key) {
    values_.erase(key);
    Group group(*this);
    if (!group.open) return;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) WriteFailed("delete key '" + key + "'");
}

void Prefs::DeleteAll() {
    values_.clear();
    Group group(*this);
    if (!group.open) return;
    if (const int rc = Exec(db_, "DELETE FROM prefs"); rc != SQLITE_OK) WriteFailed("delete all keys");
}

int PreferenceStore::GetInt(const std::string& k, int f) { return World::Current()->prefs().GetInt(k, f); }
float PreferenceStore::GetFloat(const std::string& k, float f) {
    return World::Current()->prefs().GetFloat(k, f);
}
std::string PreferenceStore::GetString(const std::string& k, const std::string& f) {
    return World::Current()->prefs().GetString(k, f);
}
void PreferenceStore::SetInt(const std::string& k, int v) { World::Current()->prefs().SetInt(k, v); }
void PreferenceStore::SetFloat(const std::string& k, float v) { World::Current()->prefs().SetFloat(k, v); }
void PreferenceStore::SetString(const std::string& k, const std::string& v) {
    World::Current()->prefs().SetString(k, v);
}
bool PreferenceStore::HasKey(const std::string& k) { return World::Current()->prefs().HasKey(k); }
void PreferenceStore::DeleteKey(const std::string& k) { World::Current()->prefs().DeleteKey(k); }
void PreferenceStore::DeleteAll() { World::Current()->prefs().DeleteAll(); }

}  // namespace platform
