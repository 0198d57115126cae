#pragma once
// A world with the SDKs reporting to an in-memory recorder, and the log lines
// of the test collected.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "analytics/analytics_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/memory_recorder.h"
#include "platform/sdk/social_sdk.h"

namespace analytics_testing {

class AnalyticsFixture : public ::testing::Test {
  public:
    std::unique_ptr<platform::World> world;
    platform::sdk::MemoryRecorder* rec = nullptr;
    std::vector<std::string> logLines;

    void SetUp() override {
        platform::sdk::SocialSdk::ResetForTests();
        platform::sdk::AnalyticsSdk::ResetForTests();
        world = std::make_unique<platform::World>();
        auto r = std::make_unique<platform::sdk::MemoryRecorder>();
        rec = r.get();
        platform::sdk::SdkEvents::SetSink(std::move(r));  // goes with the world
        world->SetBuildList({"Splash", "Boot", "Level1"});
        world->SetSceneFactory([this](platform::World& w, platform::Scene& s) {
            if (auto it = scenes.find(s.name()); it != scenes.end()) it->second(w);
            return std::string();
        });
        platform::Log::messageReceived().Add(this, [this](const std::string& text, const std::string&,
                                                          platform::LogType) { logLines.push_back(text); });
    }
    void TearDown() override {
        world.reset();
        platform::Log::messageReceived().Remove(this);
        platform::sdk::SocialSdk::ResetForTests();
        platform::sdk::AnalyticsSdk::ResetForTests();
    }

    /// Scene builders by name (objects are created in the scene being loaded).
    std::map<std::string, std::function<void(platform::World&)>> scenes;

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world->Step(1.f / 60.f);
    }
    /// A manager on its own object in the active scene.
    AnalyticsManager* AddManager() {
        return world->CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    }
    /// Brings the social SDK up (a manager starts it; the next frame completes it).
    void InitSocial() {
        platform::sdk::SocialSdk::Init({});
        Frames(1);
        ASSERT_TRUE(platform::sdk::SocialSdk::IsInitialized());
        rec->Clear();
    }
    std::string Records() const {
        std::string s;
        for (const auto& r : rec->records) s += "\n  " + platform::sdk::Describe(r);
        return s;
    }
    int CountLogged(const std::string& line) const {
        int n = 0;
        for (const auto& l : logLines) n += l == line;
        return n;
    }
};

}  // namespace analytics_testing
