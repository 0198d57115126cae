// The window's size and its own keys: a phone-shaped window that fits the
// display, --window sizes, and Escape quits.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/world.h"
#include "platform/window/window_host.h"
#include "screenshot_check_helpers.h"

using namespace window_testing;

namespace {

bool HaveXvfb() { return RunCommand("command -v xvfb-run >/dev/null 2>&1") == 0; }

}  // namespace

TEST(WindowSize, FitsNinetyPercentOfTheUsableHeightAtThePhoneAspect) {
    struct Case {
        int usableW, usableH, w, h;
    };
    for (const Case& c : {Case{1366, 728, 368, 655},     // laptop under a task bar
                          Case{1920, 1040, 526, 936},    // full HD
                          Case{720, 1280, 648, 1152},    // portrait screen
                          Case{400, 1600, 360, 640}}) {  // too narrow: the width decides
        const platform::WindowSize s = platform::FitPhoneWindow(c.usableW, c.usableH);
        EXPECT_EQ(s.width, c.w) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(s.height, c.h) << c.usableW << "x" << c.usableH;
    }
}

TEST(WindowSize, ARequestTallerOrWiderThanTheDisplayIsShrunkKeepingItsShape) {
    struct Case {
        int w, h, usableW, usableH, fitW, fitH;
    };
    for (const Case& c : {Case{500, 1400, 1280, 1024, 347, 972},     // too tall: the HUD would be off-screen
                          Case{540, 960, 1280, 1024, 540, 960},      // fits: as asked
                          Case{1280, 1024, 1280, 1024, 1280, 1024},  // exactly the usable area
                          Case{3000, 500, 1920, 1040, 1824, 304},    // too wide
                          Case{500, 1400, 0, 0, 500, 1400}}) {       // no display answer: as asked
        const platform::WindowSize s = platform::FitRequestedWindow({c.w, c.h}, c.usableW, c.usableH);
        EXPECT_EQ(s.width, c.fitW) << c.w << "x" << c.h;
        EXPECT_EQ(s.height, c.fitH) << c.w << "x" << c.h;
    }
}

// Re-runs itself under Xvfb: a real Escape key event through SDL's queue ends
// the loop long before the frame limit.
TEST(WindowHost, EscapeQuits) {
    if (std::getenv("GLOOPA_WINDOW_ESCAPE")) {
        platform::World world;
        platform::WindowOptions o;
        o.vsync = false;
        o.width = 270;
        o.height = 480;
        int frames = 0;
        const int rc = platform::RunWindow(
            world, o,
            [&](platform::World&) {
                if (frames != 5) return;
                SDL_Event e{};
                e.type = SDL_KEYDOWN;
                e.key.keysym.sym = SDLK_ESCAPE;
                e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
                SDL_PushEvent(&e);
            },
            [&](platform::World&) { return ++frames < 600; });
        std::exit(rc == 0 && frames < 20 ? 0 : 3);
    }
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run not installed";
    const std::string dir = MakeTempDir("gloopa-escape");
    const std::string cmd = "xvfb-run -a -s '-screen 0 720x1280x24' env GLOOPA_WINDOW_ESCAPE=1 /proc/" +
                            std::to_string(getpid()) + "/exe --gtest_filter=WindowHost.EscapeQuits > " + dir +
                            "/run.log 2>&1";
    EXPECT_EQ(RunCommand(cmd), 0) << "see " << dir << "/run.log";
}

TEST(GloopaExecutable, WindowFlagSetsTheWindowSize) {
    const std::string exe = std::string(GLOOPA_BINARY_DIR) + "/app/gloopa";
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << exe << " not built";
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run not installed";
    const std::string dir = MakeTempDir("gloopa-window-flag");
    const std::string png = dir + "/shot.png";
    ASSERT_EQ(RunCommand("xvfb-run -a -s '-screen 0 1280x1024x24' " + exe +
                         " --scene Showcase --window 360x640 --screenshot " + png + " --at 0.2 --data-dir " +
                         dir + "/data > " + dir + "/run.log 2>&1"),
              0)
        << "see " << dir << "/run.log";
    // The PNG's IHDR: width and height, big-endian, at bytes 16 and 20.
    std::ifstream in(png, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), 24);
    ASSERT_TRUE(in) << png;
    EXPECT_EQ((h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19], 360);
    EXPECT_EQ((h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23], 640);
}
