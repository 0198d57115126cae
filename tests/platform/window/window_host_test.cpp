/*
 * Checks rendering end to end by running a real window under a virtual X display and examining the
 * PNG it leaves behind. The first test plays two roles: as parent it launches its own binary again
 * with an environment variable set, and as child it sees that variable, loads the scene and runs
 * the window. The second launches the game executable instead. Both pass the image to the same
 * screenshot check, and skip when a needed program is absent.
 */
#include "platform/window/window_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/assets/asset_database.h"
#include "platform/core/world.h"
#include "screenshot_check_helpers.h"

using namespace window_testing;

namespace {

const std::string kXvfb = "xvfb-run -a -s '-screen 0 1280x1024x24' ";
const std::string kScene = std::string(GLOOPA_SOURCE_DIR) + "/assets/scenes/Showcase.json";

bool HaveXvfb() { return RunCommand("command -v xvfb-run >/dev/null 2>&1") == 0; }

}  // namespace

// The renderer on its own: this test binary re-runs itself under Xvfb, opens
// the window on the showcase scene and saves a frame.
TEST(WindowHost, ShowcaseRendersSkyJellyAndScene) {
    // Only the child has this variable set, and its value is the PNG path. Without this branch the
    // child would launch another child.
    if (const char* shot = std::getenv("GLOOPA_WINDOW_SHOT")) {
        platform::World world;
        platform::AssetDatabase db(std::string(GLOOPA_SOURCE_DIR) + "/assets");
        world.SetBuildList({"Showcase"});
        world.SetSceneFactory(platform::MakeSceneFactory(db));
        world.LoadScene("Showcase");
        world.FlushSceneLoads();
        ASSERT_NE(world.Find("Jelly"), nullptr) << "showcase did not load";
        platform::WindowOptions o;
        o.screenshotPath = shot;
        o.screenshotAt = 1.f;
        o.vsync = false;
        int frames = 0;
        // The callback returns false on call 2000, a cap that keeps the child from running on
        // endlessly.
        ASSERT_EQ(platform::RunWindow(world, o, {}, [&](platform::World&) { return ++frames < 2000; }), 0);
        EXPECT_EQ(world.Find("Jelly"), nullptr) << "shutdown destroys the world's objects";
        return;
    }
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run not installed";
    const std::string dir = MakeTempDir("gloopa-window");
    ASSERT_FALSE(dir.empty());
    const std::string png = dir + "/shot.png";
    // The pid is written in by the parent, so the path still names this test binary;
    // /proc/self/exe would name whichever process opened it.
    const std::string cmd = kXvfb + "env GLOOPA_WINDOW_SHOT=" + png + " /proc/" + std::to_string(getpid()) +
                            "/exe --gtest_filter=WindowHost.ShowcaseRendersSkyJellyAndScene > " + dir +
                            "/run.log 2>&1";
    ASSERT_EQ(RunCommand(cmd), 0) << "see " << dir << "/run.log";
    ExpectShowcaseScreenshot(png, kScene);
}

// The game executable with the flags players and tools use.
TEST(GloopaExecutable, ShowcaseScreenshot) {
    const std::string exe = std::string(GLOOPA_BINARY_DIR) + "/app/gloopa";
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << exe << " not built";
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run not installed";
    const std::string dir = MakeTempDir("gloopa-exe");
    ASSERT_FALSE(dir.empty());
    const std::string png = dir + "/shot.png";
    const std::string cmd = kXvfb + exe + " --scene Showcase --screenshot " + png + " --at 2 --data-dir " +
                            dir + "/data > " + dir + "/run.log 2>&1";
    ASSERT_EQ(RunCommand(cmd), 0) << "see " << dir << "/run.log";
    ExpectShowcaseScreenshot(png, kScene);
}
