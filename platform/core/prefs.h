#pragma once
// The preference store: int, float and string values by key, kept in an SQLite
// file in the data folder. Every write is committed at once, so a killed process
// loses nothing that was written; writes grouped with PrefsTransaction are one
// commit. Every commit ends in one place (EndGroup), after which the
// after-commit hooks run.
//
// What happens when the file cannot be used as it is, as SQLite reports it:
// - not a database, or malformed: moved aside (to "<file>.corrupt-<n>") with one
//   error line, and the store starts empty;
// - held by another process: waited for (a bounded busy timeout), then read if
//   it can be and played from in memory, with one warning; never moved aside;
// - read-only file or unwritable folder: read and played from, with one warning
//   that progress will not be kept; later writes change only the memory copy.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace platform {

class Prefs {
  public:
    /// A store that lives in memory only (tests, and runs with no data folder).
    static std::unique_ptr<Prefs> InMemory();
    /// Opens (or creates) the store at `path`. Never fails: see above.
    static std::unique_ptr<Prefs> Open(const std::string& path);
    /// Reads the store at `path` and never writes it (nor creates it): the run
    /// plays from a memory copy. For a copy of the game that does not own its
    /// data folder; logs nothing (the caller says why once).
    static std::unique_ptr<Prefs> OpenForReading(const std::string& path);
    ~Prefs();

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    /// Writes are committed as they happen; kept for callers that ask for it.
    void Save() {}
    size_t KeyCount() const { return values_.size(); }
    const std::string& path() const { return path_; }
    /// False once writes only reach the memory copy (read-only, busy or failed store).
    bool KeepsProgress() const { return db_ != nullptr; }
    /// How long a store held by another process is waited for, per attempt.
    static constexpr int kBusyTimeoutMs = 1500;

    /// Runs after every commit that reached the file: one per write outside a
    /// group, one per outermost group. Not run for writes that only reach the
    /// memory copy.
    void AddAfterCommit(std::function<void()> hook) { afterCommit_.push_back(std::move(hook)); }
    /// Commits that reached the file since the store was opened.
    long long CommitCount() const { return commits_; }

  private:
    friend class PrefsTransaction;
    using Value = std::variant<int, float, std::string>;
    Prefs() = default;
    /// Opens a group of writes (groups nest); false when there is no file.
    bool BeginGroup();
    /// Ends the innermost group; ending the outermost one is the commit.
    void EndGroup();
    /// A group for the span of one write.
    struct Group {
        Prefs& p;
        bool open;
        explicit Group(Prefs& prefs) : p(prefs), open(prefs.BeginGroup()) {}
        ~Group() {
            if (open) p.EndGroup();
        }
    };
    enum class OpenResult { Ok, ReadOnly, Busy, Corrupt, CannotCreate };
    OpenResult OpenFile(std::string& why);
    int ReadAll(sqlite3* db);
    bool ReadImmutable();
    void Write(const std::string& key, const Value& v);
    void WriteFailed(const std::string& what);
    std::map<std::string, Value> values_;
    sqlite3* db_ = nullptr;
    std::string path_;
    int groupDepth_ = 0;
    long long commits_ = 0;
    std::vector<std::function<void()>> afterCommit_;
};

/// The preference store of the current world, named as game code uses it.
class PreferenceStore {
  public:
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0.f);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save() {}
};

}  // namespace platform
