#pragma once
// An SDK sink that appends every record to an SQLite file (table "sdk_events"),
// one committed row per record, so a killed process keeps what was sent.
// Values are always bound as statement parameters.
#include <memory>
#include <string>

#include "platform/sdk/sdk_event_sink.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::sdk {

class SqliteEventStore : public SdkEventSink {
  public:
    /// Opens (or creates) the store at `path`. On failure returns null and sets
    /// `error` to a message naming the file.
    static std::unique_ptr<SqliteEventStore> Open(const std::string& path, std::string& error);
    /// Opens "<dataDir>/analytics.db" and installs it as the SDKs' sink. A store
    /// that cannot be opened is reported with one warning line and the records
    /// of the run are dropped. Returns whether the store is in use.
    static bool InstallIn(const std::string& dataDir);
    ~SqliteEventStore() override;

    void Write(const SdkRecord& record) override;
    const std::string& path() const { return path_; }

  private:
    SqliteEventStore() = default;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    std::string path_;
    bool warned_ = false;
};

}  // namespace platform::sdk
