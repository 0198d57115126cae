#include "platform/core/prefs_transaction.h"

#include <sqlite3.h>

#include <string>

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/store_commit.h"
#include "platform/core/world.h"

namespace platform {

namespace {

// A savepoint opened outside a transaction starts one, and releasing the
// outermost savepoint commits it: nesting comes for free.
bool Exec(sqlite3* db, const char* sql, const std::string& path) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Log::Error("Preference store '" + path + "': " + sql + " failed: " + sqlite3_errmsg(db));
    return false;
}

}  // namespace

PrefsTransaction::PrefsTransaction(Prefs& prefs) : prefs_(&prefs) { Begin(); }

PrefsTransaction::PrefsTransaction() {
    if (World* w = World::Current()) prefs_ = &w->prefs();
    Begin();
}

void PrefsTransaction::Begin() {
    // An in-memory store has nothing to commit.
    if (!prefs_ || !prefs_->db_) return;
    open_ = Exec(prefs_->db_, "SAVEPOINT prefs_group", prefs_->path_);
}

PrefsTransaction::~PrefsTransaction() {
    if (!open_ || !prefs_->db_) return;
    if (!Exec(prefs_->db_, "RELEASE prefs_group", prefs_->path_))
        Exec(prefs_->db_, "ROLLBACK", prefs_->path_);  // nothing of the group is kept on file
    else if (sqlite3_get_autocommit(prefs_->db_))
        NotifyStoreCommitted();  // the outermost group: committed
}

}  // namespace platform
