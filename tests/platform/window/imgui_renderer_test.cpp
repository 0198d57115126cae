// The UI renderer on a real GL context (this binary re-runs itself under Xvfb):
// ImGui's draw lists reach the framebuffer clipped, blended and the right way
// up, the callbacks run in their place, and what it leaves set lets the next
// frame clear the whole window.
#include "platform/window/imgui_renderer.h"

#include "platform/window/gl_api.h"
// The GL header first: SDL's own GL header must not be pulled in after it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "screenshot_check_helpers.h"

using namespace window_testing;

namespace {

constexpr int kSize = 64;
using Rgb = std::array<int, 3>;

std::vector<const char*> gCalls;
void FirstCallback(const ImDrawList*, const ImDrawCmd*) {
    gCalls.push_back(glIsEnabled(GL_SCISSOR_TEST) ? "first, scissor on" : "first, scissor off");
}

// The pixel at ImGui's (x, y) (top-left origin) of the bound framebuffer.
Rgb PixelAt(int x, int y) {
    unsigned char p[4] = {};
    glReadPixels(x, kSize - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

void ExpectNear(const Rgb& got, const Rgb& want, const char* where) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 3) << where << ", channel " << c;
}

// In the child: a hidden window, an offscreen target, one frame of UI.
void DrawAndCheck() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* window = SDL_CreateWindow("ui", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_GLContext ctx = SDL_GL_CreateContext(window);
    ASSERT_NE(ctx, nullptr) << SDL_GetError();

    GLuint fbo = 0, colour = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(kSize, kSize);
    io.DeltaTime = 1.f / 60;
    {
        platform::ImGuiRenderer ui;
        const platform::Status started = ui.Init(std::string(GLOOPA_SOURCE_DIR) + "/assets/shaders");
        ASSERT_TRUE(started.ok()) << started.message();

        // The scene pass leaves depth testing on; the UI must not be hidden by it.
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);

        ImGui::NewFrame();
        ImDrawList* dl = ImGui::GetBackgroundDrawList();
        // Red, clipped to a box in the top half (y down): x 8..24, y 4..20.
        dl->PushClipRect(ImVec2(8, 4), ImVec2(24, 20), false);
        dl->AddRectFilled(ImVec2(0, 0), ImVec2(kSize, kSize), IM_COL32(255, 0, 0, 255));
        dl->PopClipRect();
        dl->AddCallback(&FirstCallback, nullptr);
        // Half-transparent green over the blue, lower right.
        dl->AddRectFilled(ImVec2(40, 40), ImVec2(60, 60), IM_COL32(0, 255, 0, 128));
        ImGui::Render();
        gCalls.clear();
        ui.Draw(ImGui::GetDrawData());

        ExpectNear(PixelAt(16, 12), {255, 0, 0}, "inside the clip box");
        ExpectNear(PixelAt(16, 40), {0, 0, 255}, "below the clip box (the picture upside down?)");
        ExpectNear(PixelAt(4, 12), {0, 0, 255}, "left of the clip box");
        ExpectNear(PixelAt(50, 50), {0, 128, 127}, "half-transparent green over blue");
        ASSERT_EQ(gCalls.size(), 1u);
        EXPECT_STREQ(gCalls[0], "first, scissor on");

        // The next frame's clear reaches every pixel, whatever clip the UI drew with.
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
        glClearColor(1, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ExpectNear(PixelAt(1, 1), {255, 255, 0}, "corner after the next clear");
        ExpectNear(PixelAt(62, 62), {255, 255, 0}, "far corner after the next clear");
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        ui.Shutdown();
        EXPECT_EQ(io.Fonts->TexID, nullptr) << "the atlas still names the freed texture";
    }
    ImGui::DestroyContext();
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &colour);
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

}  // namespace

TEST(ImGuiRenderer, DrawsClippedBlendedUprightAndLeavesTheScissorOff) {
    if (std::getenv("GLOOPA_UI_RENDER_CHILD")) {
        DrawAndCheck();
        return;
    }
    if (RunCommand("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run not installed";
    const std::string dir = MakeTempDir("gloopa-ui-render");
    ASSERT_FALSE(dir.empty());
    const std::string cmd = "xvfb-run -a -s '-screen 0 320x240x24' env GLOOPA_UI_RENDER_CHILD=1 /proc/" +
                            std::to_string(getpid()) + "/exe --gtest_filter=ImGuiRenderer.* > " + dir +
                            "/run.log 2>&1";
    EXPECT_EQ(RunCommand(cmd), 0) << "see " << dir << "/run.log";
}
