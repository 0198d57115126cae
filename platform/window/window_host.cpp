#include "platform/window/window_host.h"

#include <epoxy/gl.h>
// epoxy first: SDL's own GL header must not be pulled in after it.
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/gfx/application.h"
#include "platform/gfx/draw_list.h"
#include "platform/gfx/system_info.h"
#include "platform/ui/text_lines.h"
#include "platform/window/gl_renderer.h"
#include "platform/window/sdl_input.h"
#include "platform/window/ui_draw.h"

namespace platform {

namespace {

std::string ShaderDir(const WindowOptions& opts) {
    if (!opts.assetsDir.empty()) return opts.assetsDir + "/shaders";
    // platform/window/window_host.cpp -> <repo>/assets/shaders
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "shaders")
        .string();
}

std::string SdlClipboardGet() {
    char* t = SDL_GetClipboardText();
    std::string s = t ? t : "";
    SDL_free(t);
    return s;
}

void SdlClipboardSet(const std::string& s) { SDL_SetClipboardText(s.c_str()); }

// The offscreen and dummy drivers have no screen to fit a window to: there a
// requested size (a screenshot's) is kept as it is.
bool OnARealScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string(driver) != "offscreen" && std::string(driver) != "dummy";
}

SDL_Window* OpenWindow(const WindowOptions& opts, SDL_GLContext& ctx) {
    WindowSize size{opts.width, opts.height};
    if (size.width <= 0 || size.height <= 0) {
        SDL_Rect usable{0, 0, 540, 1067};  // no display answer: the 540x960 of old
        SDL_GetDisplayUsableBounds(0, &usable);
        size = FitPhoneWindow(usable.w, usable.h);
    } else if (SDL_Rect usable; OnARealScreen() && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        const WindowSize fitted = FitRequestedWindow(size, usable.w, usable.h);
        if (fitted.width != size.width || fitted.height != size.height)
            Log::Info("Window: " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                      " does not fit the display's usable " + std::to_string(usable.w) + "x" +
                      std::to_string(usable.h) + "; opened at " + std::to_string(fitted.width) + "x" +
                      std::to_string(fitted.height));
        size = fitted;
    }
    for (int samples : {4, 0}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        SDL_Window* w = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         std::max(size.width, 64), std::max(size.height, 64),
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!w) continue;
        ctx = SDL_GL_CreateContext(w);
        if (ctx) return w;
        SDL_DestroyWindow(w);
    }
    return nullptr;
}

// Destroys every object while GL and SDL still exist, so OnDestroy hooks may
// still use the clipboard or anything else the window provides.
void DestroyEverything(World& world) {
    for (Scene* s : world.LoadedScenes())
        for (SceneObject* o : s->GetRootGameObjects()) world.Destroy(o);
    // A zero-length frame carries out the deferred destroys (no physics step runs).
    world.Step(0.f);
}

}  // namespace

WindowSize FitPhoneWindow(int usableWidth, int usableHeight) {
    int h = usableHeight * 9 / 10;
    int w = h * 9 / 16;
    if (w > usableWidth * 9 / 10) {
        w = usableWidth * 9 / 10;
        h = w * 16 / 9;
    }
    return {std::max(w, 64), std::max(h, 64)};
}

WindowSize FitRequestedWindow(WindowSize requested, int usableWidth, int usableHeight) {
    if (requested.width <= 0 || requested.height <= 0 || usableWidth <= 0 || usableHeight <= 0)
        return requested;
    if (requested.width <= usableWidth && requested.height <= usableHeight) return requested;
    const double scale = 0.95 * std::min(static_cast<double>(usableWidth) / requested.width,
                                         static_cast<double>(usableHeight) / requested.height);
    return {std::max(64, static_cast<int>(requested.width * scale)),
            std::max(64, static_cast<int>(requested.height * scale))};
}

bool SaveFramebufferPng(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    std::vector<unsigned char> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // The back buffer keeps whatever alpha the blending left; a screenshot is opaque.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4);
    stbi_flip_vertically_on_write(0);
    return ok != 0;
}

int RunWindow(World& world, const WindowOptions& opts, const std::function<void(World&)>& beforeFrame,
              const std::function<bool(World&)>& afterFrame) {
    // Fingers arrive as finger events only; no synthetic mouse clicks on top.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start SDL video: ") + SDL_GetError());
        return 1;
    }
    SDL_GLContext ctx = nullptr;
    SDL_Window* window = OpenWindow(opts, ctx);
    if (!window) {
        Log::Error(std::string("Cannot open an OpenGL 3.3 window: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GL_MakeCurrent(window, ctx);
    SDL_GL_SetSwapInterval(opts.vsync ? 1 : 0);
    if (const GLubyte* r = glGetString(GL_RENDERER))
        SystemInfo::SetGraphicsDeviceName(reinterpret_cast<const char*>(r));

    int exitCode = 0;
    GlRenderer renderer;
    if (Status started = renderer.Init(ShaderDir(opts)); !started.ok()) {
        Log::Error("Renderer start-up failed: " + started.message());
        renderer.Shutdown();
        SDL_GL_DeleteContext(ctx);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    glEnable(GL_MULTISAMPLE);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    ui::LoadFonts();
    ImGui_ImplSDL2_InitForOpenGL(window, ctx);
    ImGui_ImplOpenGL3_Init("#version 330 core");

    Application::SetClipboardFunctions(&SdlClipboardGet, &SdlClipboardSet);
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    auto now = [freq, start] {
        return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(freq);
    };
    world.SetRealClock(now);

    SdlInput sdlInput;
    FrameDrawList list;
    bool paused = false, minimised = false, focused = true;
    double last = now();
    bool running = true;
    while (running) {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        sdlInput.SetSizes(Vec2(ww, wh), Vec2(dw, dh));

        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat &&
                !io.WantCaptureKeyboard)
                running = false;
            if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        minimised = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        minimised = false;
                        break;
                    default:
                        break;
                }
            }
            sdlInput.Feed(e, world.input(), io.WantCaptureMouse, io.WantCaptureKeyboard);
        }
        if (!running) break;
        const bool shouldPause = !focused || minimised;
        if (shouldPause != paused) {
            paused = shouldPause;
            world.SetPaused(paused);
        }

        const double t = now();
        const float dt =
            opts.fixedFrame > 0 ? opts.fixedFrame : static_cast<float>(std::clamp(t - last, 0.0, 1.0 / 15.0));
        last = t;
        const float stepped = opts.frameTime ? opts.frameTime(dt) : dt;
        world.input().SetScreenSize(Vec2(dw, dh));
        if (beforeFrame) beforeFrame(world);
        world.Step(stepped);

        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        BuildDrawList(world, Vec2(dw, dh), list);
        renderer.Draw(list, dw, dh);
        ui::DrawUi(world, Vec2(dw, dh), &list.camera.viewProjection);
        ImGui::Render();
        glViewport(0, 0, dw, dh);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

        if (!opts.screenshotPath.empty() && opts.screenshotAt >= 0 &&
            world.clock().time >= opts.screenshotAt) {
            glFinish();
            if (SaveFramebufferPng(opts.screenshotPath, dw, dh)) {
                Log::Info("Screenshot saved to " + opts.screenshotPath);
            } else {
                Log::Error("Cannot write screenshot " + opts.screenshotPath);
                exitCode = 1;
            }
            break;
        }
        SDL_GL_SwapWindow(window);
        if (afterFrame && !afterFrame(world)) break;
    }

    Application::NotifyQuitting();
    DestroyEverything(world);
    Application::SetClipboardFunctions(nullptr, nullptr);
    world.SetRealClock(nullptr);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ui::SetTextMeasurer(nullptr);
    ImGui::DestroyContext();
    renderer.Shutdown();
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(window);
    // Only what this host started: the sound device plays out its queue and
    // closes on its own when the world goes.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return exitCode;
}

}  // namespace platform
