#pragma once
// Test-only component and record types for the asset loader tests, and a
// throw-away assets folder.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "support/recorder.h"

enum class TestMode { Slow, Fast };
GLOOPA_ENUM(TestMode, "Slow", "Fast")

/// A data-asset record.
struct TestTable {
    int level = 0;
    std::string title;
    std::vector<float> speeds;
};
GLOOPA_RECORD_DECL(TestTable)

/// A component with one field of each kind the files can set.
class TestMover : public platform::Component {
  public:
    float speed = 1;
    int count = 0;
    std::string label;
    TestMode mode = TestMode::Slow;
    platform::Vec3 offset{0};
    platform::Color tint;
    platform::Ref<platform::SceneObject> target;
    platform::Ref<TestMover> peer;
    std::vector<platform::Ref<platform::SceneObject>> targets;
    TestTable table;

    static inline int awakeCount = 0;
    /// Whether `target` was already resolved when Awake ran.
    bool targetSetAtAwake = false;
    void Awake() override {
        ++awakeCount;
        targetSetAtAwake = target.Get() != nullptr;
    }
};

/// Writes its lifecycle calls to a shared log as "<label>.<Hook>".
class TestLifecycle : public platform::Component {
  public:
    std::string label;
    int updates = 0;
    static inline testing_support::CallLog* log = nullptr;
    void Awake() override { Rec("Awake"); }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override { Rec("Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }

  private:
    void Rec(const char* what) {
        if (log) log->Add(label + "." + what);
    }
};

/// A fresh assets folder under the temp directory, removed afterwards.
class TempAssets {
  public:
    TempAssets();
    ~TempAssets();
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    /// Writes `text` to <root>/<relativePath>, creating folders.
    void Write(const std::string& relativePath, const std::string& text) const;
    void Remove(const std::string& relativePath) const;
    const std::string& root() const { return root_; }

  private:
    std::string root_;
};

/// Applies the project's own settings (tags and layers) as the game would.
void ApplyProjectSettings();
