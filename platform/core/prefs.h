#pragma once
// The preference store: int, float and string values by key, kept in an SQLite
// file in the data folder. Every write is committed at once, so a killed process
// loses nothing that was written. A file that is not a readable store is moved
// aside (to "<file>.corrupt-<n>") with one error line, and the store starts empty.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace platform {

class Prefs {
  public:
    /// A store that lives in memory only (tests, and runs with no data folder).
    static std::unique_ptr<Prefs> InMemory();
    /// Opens (or creates) the store at `path`. Never fails: on a broken file the
    /// store starts empty after moving the file aside.
    static std::unique_ptr<Prefs> Open(const std::string& path);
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

  private:
    friend class PrefsTransaction;
    using Value = std::variant<int, float, std::string>;
    Prefs() = default;
    bool Load();
    void Write(const std::string& key, const Value& v);
    std::map<std::string, Value> values_;
    sqlite3* db_ = nullptr;
    std::string path_;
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
