/*
 * Runs one windowed game session: it brings up SDL, a GL context, the scene renderer and ImGui,
 * then produces frames until something ends the run, and takes everything down in reverse. Open
 * must succeed before the first Frame. Each frame drains the input events, settles the pause
 * state, steps the world, draws the scene and the UI over it, then shows the result or saves it as
 * a screenshot. All stages share one State, whose started flags tell Close how far Open got, so a
 * partial start can be undone as well.
 */
#include "platform/window/window_session.h"

#include "platform/window/gl_api.h"
// The GL header first: SDL's own GL header must not be pulled in after it.
#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/gfx/application.h"
#include "platform/gfx/draw_list.h"
#include "platform/gfx/system_info.h"
#include "platform/ui/text_lines.h"
#include "platform/window/gl_renderer.h"
#include "platform/window/imgui_renderer.h"
#include "platform/window/sdl_input.h"
#include "platform/window/ui_draw.h"

namespace platform {

namespace {

#ifdef __EMSCRIPTEN__
constexpr const char* kContextName = "WebGL 2";
#else
constexpr const char* kContextName = "OpenGL 3.3";
#endif

// The fallback starts from the source path recorded at compile time, so it works only where that
// path still leads to the source tree; elsewhere assetsDir has to be set.
std::string ShaderDir(const WindowOptions& opts) {
    if (!opts.assetsDir.empty()) return opts.assetsDir + "/shaders";
    // platform/window/window_session.cpp -> <repo>/assets/shaders
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "shaders")
        .string();
}

// SDL allocates the returned text and the caller must free it, hence the copy into a string first.
// A null result becomes an empty string.
std::string SdlClipboardGet() {
    char* t = SDL_GetClipboardText();
    std::string s = t ? t : "";
    SDL_free(t);
    return s;
}

void SdlClipboardSet(const std::string& s) { SDL_SetClipboardText(s.c_str()); }

// The offscreen and dummy drivers have no screen to fit a window to: there a
// requested size (a screenshot's) is kept as it is. Nor does the browser: the
// page sizes the canvas.
bool OnARealScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string(driver) != "offscreen" && std::string(driver) != "dummy" &&
           std::string(driver) != "emscripten";
}

// SDL reads these attributes when it creates the window and the context, so they must be set
// before both.
void SetContextAttributes(int samples) {
#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

// On success returns the window and leaves its context in ctx; the caller owns both. Returns null
// when every attempt failed.
SDL_Window* OpenWindow(const WindowOptions& opts, SDL_GLContext& ctx) {
    WindowSize size{opts.width, opts.height};
    // One missing dimension is enough to discard both: a request of 800x0 gets the phone shape
    // too.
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
    // Tries 4x multisampling first, then none, for drivers that refuse it. Each attempt needs a
    // new window, because the pixel format is fixed when the window is created.
    for (int samples : {4, 0}) {
        SetContextAttributes(samples);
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

// The world is held by reference and must outlive the session, since Close still destroys its
// objects; the options are a copy.
struct WindowSession::State {
    World& world;
    WindowOptions opts;
    std::function<void(World&)> beforeFrame;
    std::function<bool(World&)> afterFrame;
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext ctx = nullptr;
    GlRenderer renderer;
    ImGuiRenderer uiRenderer;
    bool rendererStarted = false;
    bool imguiStarted = false;
    SdlInput sdlInput;
    FrameDrawList list;
    bool paused = false, minimised = false, focused = true;
    double last = 0;
    Uint64 freq = 1, start = 0;
    int exitCode = 0;
    bool openFailed = false;

    State(World& w, const WindowOptions& o, std::function<void(World&)> before,
          std::function<bool(World&)> after)
        : world(w), opts(o), beforeFrame(std::move(before)), afterFrame(std::move(after)) {}
    // Seconds since Open set start. The ticks are subtracted as integers before the conversion, so
    // a large counter value costs no precision.
    double Now() const {
        return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(freq);
    }
    void WindowEvent(const SDL_WindowEvent& e);
};

WindowSession::WindowSession(World& world, const WindowOptions& opts, std::function<void(World&)> beforeFrame,
                             std::function<bool(World&)> afterFrame)
    : s_(std::make_unique<State>(world, opts, std::move(beforeFrame), std::move(afterFrame))) {}

WindowSession::~WindowSession() { Close(); }

int WindowSession::exitCode() const { return s_->exitCode; }

bool WindowSession::Open() {
    State& s = *s_;
    // Fingers arrive as finger events only; no synthetic mouse clicks on top.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The opposite direction is off as well, or one mouse click would also arrive as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // If this fails, sdlStarted stays false and Close has nothing to undo.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start SDL video: ") + SDL_GetError());
        s.exitCode = 1;
        return false;
    }
    s.sdlStarted = true;
    s.openFailed = true;  // until the end of Open
    s.window = OpenWindow(s.opts, s.ctx);
    if (!s.window) {
        Log::Error(std::string("Cannot open an ") + kContextName + " window: " + SDL_GetError());
        s.exitCode = 1;
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.ctx);
#ifndef __EMSCRIPTEN__
    SDL_GL_SetSwapInterval(s.opts.vsync ? 1 : 0);  // in the browser the animation frame paces
#endif
    if (const GLubyte* r = glGetString(GL_RENDERER))
        SystemInfo::SetGraphicsDeviceName(reinterpret_cast<const char*>(r));

    // Set before Init, so that Close also calls Shutdown on a renderer whose Init failed halfway.
    s.rendererStarted = true;
    if (Status started = s.renderer.Init(ShaderDir(s.opts)); !started.ok()) {
        Log::Error("Renderer start-up failed: " + started.message());
        s.exitCode = 1;
        return false;
    }
#ifndef __EMSCRIPTEN__
    glEnable(GL_MULTISAMPLE);  // WebGL multisamples whenever the context has samples
#endif

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    s.imguiStarted = true;
    ImGuiIO& io = ImGui::GetIO();
    // Without a file name ImGui neither loads nor writes its imgui.ini layout file.
    io.IniFilename = nullptr;
    ui::LoadFonts();
    ImGui_ImplSDL2_InitForOpenGL(s.window, s.ctx);
    if (Status started = s.uiRenderer.Init(ShaderDir(s.opts)); !started.ok()) {
        Log::Error("UI renderer start-up failed: " + started.message());
        s.exitCode = 1;
        return false;
    }

    Application::SetClipboardFunctions(&SdlClipboardGet, &SdlClipboardSet);
    // Now() divides by freq and subtracts start, so both are set before the world receives the
    // clock.
    s.freq = SDL_GetPerformanceFrequency();
    s.start = SDL_GetPerformanceCounter();
    // The lambda keeps a raw pointer to State, so Close must clear the clock before State goes.
    s.world.SetRealClock([st = &s] { return st->Now(); });
    // Read last, so the first frame's duration leaves out the start-up time.
    s.last = s.Now();
    s.openFailed = false;
    return true;
}

// Only records the flags. Frame compares them once the queue is empty, so focus lost and regained
// within one batch does not toggle the pause.
void WindowSession::State::WindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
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

// Returns false when the run should end: on a quit request, after the screenshot attempt, or when
// afterFrame says so. A quit returns before the world is stepped, so that last call draws nothing.
bool WindowSession::Frame() {
    State& s = *s_;
    World& world = s.world;
    ImGuiIO& io = ImGui::GetIO();
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(s.window, &ww, &wh);
    SDL_GL_GetDrawableSize(s.window, &dw, &dh);
    // Both sizes are passed because they differ on high-DPI displays: a 540x960 window may have a
    // 1080x1920 drawable.
    s.sdlInput.SetSizes(Vec2(ww, wh), Vec2(dw, dh));

    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_QUIT) running = false;
#ifndef __EMSCRIPTEN__
        // (A page has nothing to quit to: there Escape is only a key.)
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat &&
            !io.WantCaptureKeyboard)
            running = false;
#endif
        if (e.type == SDL_WINDOWEVENT) s.WindowEvent(e.window);
        // ImGui updates its capture flags in NewFrame, so the ones used here date from the
        // previous frame.
        s.sdlInput.Feed(e, world.input(), io.WantCaptureMouse, io.WantCaptureKeyboard);
    }
    if (!running) return false;
    const bool shouldPause = !s.focused || s.minimised;
    // Calls SetPaused only on a change, so a pause set elsewhere is not overwritten every frame.
    if (shouldPause != s.paused) {
        s.paused = shouldPause;
        world.SetPaused(s.paused);
    }

    const double t = s.Now();
    // A 0.5 s stall counts as 1/15 s, about 0.067. A fixed step skips the clamp.
    const float dt = s.opts.fixedFrame > 0 ? s.opts.fixedFrame
                                           : static_cast<float>(std::clamp(t - s.last, 0.0, 1.0 / 15.0));
    // Takes the full time even when dt was clamped, so the excess is dropped and not caught up in
    // later frames.
    s.last = t;
    // The hook receives the clamped or fixed duration; what it returns is stepped as it is.
    const float stepped = s.opts.frameTime ? s.opts.frameTime(dt) : dt;
    // Set ahead of beforeFrame and Step, so both work with the size this frame is drawn at.
    world.input().SetScreenSize(Vec2(dw, dh));
    if (s.beforeFrame) s.beforeFrame(world);
    world.Step(stepped);

    // The SDL back end goes first: it gives ImGui the display size and elapsed time that
    // ImGui::NewFrame reads.
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Comes after Step, so it shows the new state, and before DrawUi, which takes its camera
    // matrix from this list.
    BuildDrawList(world, Vec2(dw, dh), s.list);
    s.renderer.Draw(s.list, dw, dh);
    ui::DrawUi(world, Vec2(dw, dh), &s.list.camera.viewProjection);
    ImGui::Render();
    s.uiRenderer.Draw(ImGui::GetDrawData());

    // Unscaled time: it equals game time while the time scale is 1, and it
    // still runs on while the game is paused (time scale 0).
    if (!s.opts.screenshotPath.empty() && s.opts.screenshotAt >= 0 &&
        world.clock().unscaledTime >= s.opts.screenshotAt) {
        // The pixels are read before the swap, because the back buffer's contents are undefined
        // after it. This path returns without swapping or calling afterFrame.
        glFinish();
        if (SaveFramebufferPng(s.opts.screenshotPath, dw, dh)) {
            Log::Info("Screenshot saved to " + s.opts.screenshotPath);
        } else {
            Log::Error("Cannot write screenshot " + s.opts.screenshotPath);
            s.exitCode = 1;
        }
        return false;
    }
    SDL_GL_SwapWindow(s.window);
    return !(s.afterFrame && !s.afterFrame(world));
}

void WindowSession::Close() {
    State& s = *s_;
    // Makes a repeated Close harmless, such as the destructor's after an explicit one.
    if (!s.sdlStarted) return;
    // The world's objects are destroyed only if Open got as far as ImGui; after an earlier failure
    // they are left alone.
    if (s.imguiStarted) {
        Application::NotifyQuitting();
        DestroyEverything(s.world);
        Application::SetClipboardFunctions(nullptr, nullptr);
        s.world.SetRealClock(nullptr);
        s.uiRenderer.Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ui::SetTextMeasurer(nullptr);
        ImGui::DestroyContext();
        s.imguiStarted = false;
    }
    // GL objects can be freed only while their context exists, so the renderer goes before the
    // context, and the context before its window.
    if (s.rendererStarted) s.renderer.Shutdown();
    s.rendererStarted = false;
    if (s.ctx) SDL_GL_DeleteContext(s.ctx);
    if (s.window) SDL_DestroyWindow(s.window);
    s.ctx = nullptr;
    s.window = nullptr;
    // Only what this host started: the sound device plays out its queue and
    // closes on its own when the world goes.
    // A window that never opened leaves nothing of SDL running.
    if (s.openFailed)
        SDL_Quit();
    else
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    s.sdlStarted = false;
}

}  // namespace platform
