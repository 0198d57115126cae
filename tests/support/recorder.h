/*
 * Lets tests check which lifecycle calls a component received and in what order, by having
 * recorders append labelled lines to a log they can share.
 */
#pragma once
// Test helpers: a component that records its lifecycle calls into a shared log.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace testing_support {

struct CallLog {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    bool Has(const std::string& s) const {
        for (auto& l : lines)
            if (l == s) return true;
        return false;
    }
    // Gives the first match, or -1 if absent, so a bare "a before b" comparison also passes when a
    // never happened.
    int IndexOf(const std::string& s) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == s) return static_cast<int>(i);
        return -1;
    }
};

class LifecycleRecorder : public platform::Component {
  public:
    // Not owned; it must outlive the component, since OnDestroy still writes to it. Null turns
    // recording off.
    CallLog* log = nullptr;
    std::string label;
    int updates = 0;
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

}  // namespace testing_support
