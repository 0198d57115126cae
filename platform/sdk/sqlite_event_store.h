#pragma once
// An SDK sink that appends every record to an SQLite file (table "sdk_events"),
// one committed row per record, so a killed process keeps what was sent.
// Values are always bound as statement parameters. The file keeps the newest
// kMaxRows records: older ones are dropped at open and as the run goes on. A
// file that is not a readable store is moved aside with one error line and a
// new store is started.
#include <memory>
#include <string>

#include "platform/sdk/sdk_event_sink.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::sdk {

class SqliteEventStore : public SdkEventSink {
  public:
    /// Most records the file keeps.
    static constexpr long long kMaxRows = 20000;

    /// Opens (or creates) the store at `path`; a damaged file is moved aside
    /// (to "<path>.corrupt-<n>", with one error line) and replaced. On failure
    /// returns null and sets `error` to a message naming the file.
    static std::unique_ptr<SqliteEventStore> Open(const std::string& path, std::string& error,
                                                  long long maxRows = kMaxRows);
    /// Opens "<dataDir>/analytics.db" and installs it as the SDKs' sink. A store
    /// that cannot be opened is reported with one warning line and the records
    /// of the run are dropped. Returns whether the store is in use.
    static bool InstallIn(const std::string& dataDir);
    ~SqliteEventStore() override;

    void Write(const SdkRecord& record) override;
    const std::string& path() const { return path_; }

  private:
    SqliteEventStore() = default;
    /// Sets the store up on `path_`; returns SQLite's code of the first step
    /// that failed (SQLITE_OK when ready) and what that step was.
    int Prepare(std::string& what);
    void Close();
    /// Drops all but the newest maxRows_ records.
    void Prune();
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    long long maxRows_ = kMaxRows;
    long long sincePrune_ = 0;
    std::string path_;
    bool warned_ = false;
};

}  // namespace platform::sdk
