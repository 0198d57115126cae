/*
 * Drives the debug panel through taps on its template's buttons and checks the texts, the stored
 * preferences and the scenes it loads. The scene factory notes each scene it is asked for and
 * builds the panel only in Dev. The panel hides itself on start, and opening it with the developer
 * button also wires its buttons, so tests call Open() before Press().
 */
#include "maker/morvo_utils/debug_canvas.h"

#include <gtest/gtest.h>

#include "dev_tools_fixture.h"
#include "platform/core/scene.h"
#include "platform/gfx/application.h"
#include "platform/gfx/system_info.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

using namespace platform;
using MorvoUtils::DebugCanvas;

namespace {

class DebugCanvasTest : public dev_testing::DevToolsFixture {
  public:
    std::vector<std::string> loads;
    SceneObject* root = nullptr;
    SceneObject* panel = nullptr;
    DebugCanvas* debug = nullptr;

    void SetUp() override {
        DevToolsFixture::SetUp();
        world->SetBuildList({"Splash", "Boot", "Level1", "Dev"});
        // Runs on every load, so each return to Dev builds a new panel and points root, panel and
        // debug at it.
        world->SetSceneFactory([this](World& w, Scene& s) {
            loads.push_back(s.name());
            if (s.name() == "Dev") Place(w);
            return std::string();
        });
        world->LoadScene("Dev");
        // Carries out the requested load now, so that Place() has filled in debug before the next
        // line looks at it.
        world->FlushSceneLoads();
        ASSERT_NE(debug, nullptr);
        Frames();
    }
    // A failed ASSERT leaves only this function, which is why SetUp tests debug again after the
    // load.
    void Place(World& w) {
        std::string err;
        root = assets().InstantiateTemplate(w, "dev/debug_panel", nullptr, &err);
        ASSERT_NE(root, nullptr) << err;
        panel = Child(root, "DebugPanel");
        debug = panel->GetComponent<DebugCanvas>();
        ASSERT_NE(debug, nullptr);
    }
    /// The developer button brings the panel up and wires it.
    void Open() {
        // This button is a sibling of the panel, so it can be tapped while the panel is hidden.
        Tap(Child(root, "DevButton"));
        ASSERT_TRUE(panel->activeSelf());
    }
    void Press(const std::string& button) { Tap(Child(root, "DebugPanel/" + button)); }
};

}  // namespace

TEST_F(DebugCanvasTest, HidesOnStartAndShowsThePlatformAndVersionOnceSetUp) {
    EXPECT_FALSE(panel->activeSelf());
    Open();
    EXPECT_EQ(debug->platform.Get()->text, SystemInfo::operatingSystem());
    EXPECT_EQ(debug->versionNumber.Get()->text, "v" + Application::version());
}

TEST_F(DebugCanvasTest, FpsButtonTogglesTheFrameRateDisplayOncePerPressHoweverOftenSetUp) {
    SceneObject* fpsPanel = Child(root, "FPSDisplay");
    ASSERT_EQ(debug->fpsPanel.Get(), fpsPanel);
    Open();
    // Open() has already wired the buttons once. Were a second listener added, one press would
    // toggle twice and the display would still be active after it.
    debug->Setup();  // wiring again replaces, never adds
    ASSERT_TRUE(fpsPanel->activeSelf());
    Press("FpsButton");
    EXPECT_FALSE(fpsPanel->activeSelf());
    Press("FpsButton");
    EXPECT_TRUE(fpsPanel->activeSelf());
}

TEST_F(DebugCanvasTest, SetupDropsListenersAddedBeforeIt) {
    int stale = 0;
    // Registered before the panel is opened, because the setup done on opening is what must remove
    // it.
    debug->clearPrefs.Get()->onClick.AddListener(&stale, [&stale] { ++stale; });
    Open();
    Press("ClearPrefsButton");
    EXPECT_EQ(stale, 0);
}

TEST_F(DebugCanvasTest, WipeDeletesEveryKeyOfTheStore) {
    PreferenceStore::SetInt("CurrentLevel", 7);
    PreferenceStore::SetInt("Currency", 350);
    PreferenceStore::SetFloat("Volume", 0.5f);
    PreferenceStore::SetString("LastLevel", "Level3");
    Open();
    Press("ClearPrefsButton");
    // The count also catches leftover keys that are not in the list; the loop then names the ones
    // that survived.
    EXPECT_EQ(world->prefs().KeyCount(), 0u);
    for (const char* key : {"CurrentLevel", "Currency", "Volume", "LastLevel"})
        EXPECT_FALSE(PreferenceStore::HasKey(key)) << key;
}

TEST_F(DebugCanvasTest, ResetButtonsLoadTheGameStartOrTheActiveSceneAgain) {
    struct Case {
        const char* button;
        int resetId;
        const char* loaded;
    };
    // The id is an index into the build list: 0 is Splash and 2 is Level1. The last case also has
    // id 0 but expects Dev, since the scene button reloads the active scene whatever the id.
    const Case cases[] = {
        {"ResetGameButton", 0, "Splash"}, {"ResetGameButton", 2, "Level1"}, {"ResetSceneButton", 0, "Dev"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The previous case may have left Dev, so it is loaded again for a fresh panel. The list
        // is cleared just before the press, so that only the press's own load is counted.
        world->LoadScene("Dev");
        Frames();
        debug->gameResetSceneID = c.resetId;
        Open();
        loads.clear();
        Press(c.button);
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0], c.loaded);
    }
}

TEST_F(DebugCanvasTest, KeptAliveAcrossLoadsWhenAsked) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        world->BeginBuild();
        SceneObject* o = world->CreateObject("Panel");
        // Held through a Ref because the object may be destroyed by the load; the Ref then yields
        // null, where a raw pointer would dangle.
        Ref<DebugCanvas> d(o->AddComponent<DebugCanvas>());
        d.Get()->keepAliveAcrossLoads = keep;
        world->EndBuild();
        // The second pass already stands in Level1, so there the panel has to survive a reload of
        // the same scene.
        world->LoadScene("Level1");
        Frames();
        EXPECT_EQ(static_cast<bool>(d.Get()), keep);
    }
}
