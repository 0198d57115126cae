#pragma once
// A headless world with the project's settings and assets, for the developer
// tools: templates are built from assets/templates/dev, touches are scripted
// in screen pixels, and every log line is collected with its scaled time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_database.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/setup/world_setup.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_layout.h"

namespace dev_testing {

class DevToolsFixture : public ::testing::Test {
  public:
    static constexpr float kFrame = 1.f / 60.f;
    std::unique_ptr<platform::World> world;

    struct Line {
        std::string text;
        platform::LogType type;
        float time;
    };
    std::vector<Line> logged;

    void SetUp() override {
        world = std::make_unique<platform::World>();
        if (std::string err = platform::SetUpWorld(*world, {std::string(GLOOPA_SOURCE_DIR) + "/assets", ""});
            !err.empty())
            ADD_FAILURE() << err;
        world->SetPrefs(platform::Prefs::InMemory());
        // Twice the reference resolution: canvas units are two pixels.
        world->input().SetScreenSize({1080, 1920});
        platform::Log::messageReceived().Add(
            this, [this](const std::string& text, const std::string&, platform::LogType type) {
                logged.push_back({text, type, platform::Time::time()});
            });
    }

    void TearDown() override {
        world.reset();
        platform::Log::messageReceived().Remove(this);
    }

    platform::SceneObject* Spawn(const std::string& templateName) {
        std::string err;
        platform::SceneObject* o = assets().InstantiateTemplate(*world, templateName, nullptr, &err);
        EXPECT_NE(o, nullptr) << err;
        return o;
    }
    platform::AssetDatabase& assets() { return platform::WorldAssets(*world); }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }

    /// Centre of an element in screen pixels.
    static platform::Vec2 CenterOf(const platform::SceneObject* o) {
        return platform::ui::ScreenRectOf(o->GetComponent<platform::RectTransform>()).center();
    }
    static platform::SceneObject* Child(platform::SceneObject* root, const std::string& path) {
        platform::Transform* t = root->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }

    /// Press and release at one point, a frame each.
    void Tap(platform::Vec2 at) {
        world->input().Press(at);
        Frames();
        world->input().Release(at);
        Frames();
    }
    void Tap(const platform::SceneObject* o) { Tap(CenterOf(o)); }
};

}  // namespace dev_testing
