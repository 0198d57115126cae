#include "platform/core/prefs.h"

#include <sqlite3.h>

#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace platform {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ival INTEGER, fval REAL, sval TEXT)";

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    for (int n = 1;; ++n) {
        const std::string dest = path + ".corrupt-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(dest, ec)) continue;
        fs::rename(path, dest, ec);
        for (const char* side : {"-wal", "-shm", "-journal"}) {
            std::error_code ignore;
            if (fs::exists(path + side, ignore)) fs::rename(path + side, dest + side, ignore);
        }
        return ec ? std::string() : dest;
    }
}

}  // namespace

std::unique_ptr<Prefs> Prefs::InMemory() { return std::unique_ptr<Prefs>(new Prefs()); }

std::unique_ptr<Prefs> Prefs::Open(const std::string& path) {
    auto p = std::unique_ptr<Prefs>(new Prefs());
    p->path_ = path;
    if (p->Load()) return p;
    if (p->db_) sqlite3_close(p->db_);
    p->db_ = nullptr;
    p->values_.clear();
    const std::string moved = MoveAside(path);
    Log::Error("Preference store '" + path + "' is not a readable store; " +
               (moved.empty() ? std::string("it could not be moved aside") : "moved it to '" + moved + "'") +
               " and starting with an empty store.");
    if (!p->Load()) {
        Log::Error("Preference store '" + path +
                   "' could not be created; keeping preferences in memory only.");
        if (p->db_) sqlite3_close(p->db_);
        p->db_ = nullptr;
        p->values_.clear();
    }
    return p;
}

Prefs::~Prefs() {
    if (db_) sqlite3_close(db_);
}

bool Prefs::Load() {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db_, 2000);
    // Each write is its own committed transaction. WAL keeps that cheap; FULL
    // syncs the log on every commit, so neither a killed process nor a power
    // cut loses a save that was reported written (writes are a few per level).
    if (!Exec(db_, "PRAGMA journal_mode=WAL") || !Exec(db_, "PRAGMA synchronous=FULL")) return false;
    if (!Exec(db_, kSchema)) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, ival, fval, sval FROM prefs", -1, &st, nullptr) !=
        SQLITE_OK)
        return false;
    int rc;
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
    return rc == SQLITE_DONE && Exec(db_, "PRAGMA quick_check");
}

void Prefs::Write(const std::string& key, const Value& v) {
    values_[key] = v;
    if (!db_) return;
    sqlite3_stmt* st = nullptr;
    const char* sql =
        "INSERT INTO prefs (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT(key) DO UPDATE SET kind=excluded.kind, ival=excluded.ival, fval=excluded.fval, "
        "sval=excluded.sval";
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
        Log::Error("Preference store '" + path_ + "': cannot write key '" + key +
                   "': " + sqlite3_errmsg(db_));
        return;
    }
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, static_cast<int>(v.index()));
    if (auto* i = std::get_if<int>(&v)) sqlite3_bind_int(st, 3, *i);
    if (auto* f = std::get_if<float>(&v)) sqlite3_bind_double(st, 4, *f);
    if (auto* s = std::get_if<std::string>(&v)) sqlite3_bind_text(st, 5, s->c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE)
        Log::Error("Preference store '" + path_ + "': cannot write key '" + key +
                   "': " + sqlite3_errmsg(db_));
    sqlite3_finalize(st);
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
    if (!db_) return;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &st, nullptr) != SQLITE_OK) return;
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

void Prefs::DeleteAll() {
    values_.clear();
    if (db_) Exec(db_, "DELETE FROM prefs");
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
