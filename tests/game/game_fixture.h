#pragma once
// Shared fixture for game tests: a world with an in-memory preference store,
// scenes built in code by name, a scripted finger, frame stepping and a
// recorder of bus events. Every handler the fixture adds is removed again in
// TearDown, so static events start each test clean.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/assets/asset_database.h"
#include "platform/core/event.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/setup/world_setup.h"

namespace game_testing {

/// One recorded raise: the event's trace name and its arguments as text.
struct Raised {
    std::string event;
    std::vector<std::string> args;
};

class GameFixture : public ::testing::Test {
  public:
    using SceneBuilder = std::function<void(platform::World&, platform::Scene&)>;

    std::unique_ptr<platform::World> world;
    /// Builders by scene name; a name without one loads as an empty scene.
    std::map<std::string, SceneBuilder> scenes;
    /// Names of the scenes loaded, in order.
    std::vector<std::string> loads;
    /// Every raise of the events passed to Record, in order.
    std::vector<Raised> raised;
    std::vector<std::string> logLines;

    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        world = std::make_unique<platform::World>();
        // The project's assets, settings and services, as the game starts.
        if (std::string err = platform::SetUpWorld(*world, {std::string(GLOOPA_SOURCE_DIR) + "/assets", ""});
            !err.empty())
            ADD_FAILURE() << err;
        world->SetPrefs(platform::Prefs::InMemory());
        std::vector<std::string> build = {"Splash", "Boot", "LevelX", "LevelMono", "Test"};
        for (int i = 1; i <= 40; ++i) build.push_back("Level" + std::to_string(i));
        world->SetBuildList(build);
        world->SetSceneFactory([this](platform::World& w, platform::Scene& s) {
            loads.push_back(s.name());
            if (auto it = scenes.find(s.name()); it != scenes.end()) it->second(w, s);
            return std::string();
        });
        platform::Log::messageReceived().Add(this, [this](const std::string& text, const std::string&,
                                                          platform::LogType) { logLines.push_back(text); });
    }

    void TearDown() override {
        world.reset();
        platform::Log::messageReceived().Remove(this);
        for (auto& r : removers_) r();
        removers_.clear();
    }

    /// Scenes come from the project's scene files instead of the builders.
    void UseSceneFiles() {
        world->SetSceneFactory(
            [this, files = platform::MakeSceneFactory(assets())](platform::World& w, platform::Scene& s) {
                loads.push_back(s.name());
                return files(w, s);
            });
    }
    platform::AssetDatabase& assets() { return platform::WorldAssets(*world); }
    /// Number of levels in the shipped chapter table (assets/data/chapters.json).
    static int ShippedLevelCount() {
        std::ifstream in(std::string(GLOOPA_SOURCE_DIR) + "/assets/data/chapters.json");
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        int n = 0;
        if (j.is_object() && j.contains("chapters"))
            for (const auto& c : j["chapters"])
                n += static_cast<int>(c.value("levels", nlohmann::json::array()).size());
        return n;
    }

    /// Loads a scene now, outside a frame.
    void LoadNow(const std::string& name) {
        world->LoadScene(name);
        world->FlushSceneLoads();
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    std::string ActiveSceneName() const {
        platform::Scene* s = world->ActiveScene();
        return s ? s->name() : std::string();
    }
    platform::Prefs& prefs() { return world->prefs(); }

    // Scripted finger, in pixels from the bottom-left; takes effect next frame.
    void Press(float x, float y = 300) { world->input().Press({x, y}); }
    void Drag(float x, float y = 300) { world->input().Drag({x, y}); }
    void Release(float x, float y = 300) { world->input().Release({x, y}); }

    /// Records every raise of `ev` into `raised` until TearDown.
    template <class... Args>
    void Record(platform::Event<Args...>& ev) {
        const void* key = &ev;
        ev.Add(key, [this, &ev](Args... a) { raised.push_back({ev.Name(), {ToText(a)...}}); });
        removers_.push_back([&ev, key] { ev.Remove(key); });
    }
    /// Raises of one event, in order.
    std::vector<Raised> Of(const std::string& name) const {
        std::vector<Raised> out;
        for (auto& r : raised)
            if (r.event == name) out.push_back(r);
        return out;
    }
    int Count(const std::string& name) const { return static_cast<int>(Of(name).size()); }
    /// Position of the first raise of `name` in `raised`, -1 when none.
    int IndexOf(const std::string& name) const {
        for (size_t i = 0; i < raised.size(); ++i)
            if (raised[i].event == name) return static_cast<int>(i);
        return -1;
    }
    bool Logged(const std::string& line) const {
        for (auto& l : logLines)
            if (l == line) return true;
        return false;
    }

  private:
    template <class T>
    static std::string ToText(const T& v) {
        return platform::TraceValue(v).Dump();
    }
    std::vector<std::function<void()>> removers_;
};

}  // namespace game_testing
