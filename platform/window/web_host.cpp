// The browser host: the same window session as the desktop, but the browser
// owns the loop. RunWindow opens the session and hands one frame per animation
// frame to the browser (emscripten_set_main_loop); nothing in a frame waits.
// The page (platform/window/web/index.html, pre.js) mounts the data folder on
// IndexedDB before main runs; every store commit asks it to write back.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/store_commit.h"
#include "platform/window/window_host.h"
#include "platform/window/window_session.h"

// In platform/window/web/library.js.
extern "C" {
void gloopa_sync_saves();
void gloopa_frame_done(double ms, int first);
void gloopa_run_stopped();
void gloopa_window_failed();
}

namespace platform {

namespace {

struct WebRun {
    std::unique_ptr<WindowSession> session;
    std::function<void()> onStopped;
    bool first = true;
};

void WebFrame(void* arg) {
    auto* run = static_cast<WebRun*>(arg);
    const double start = emscripten_get_now();
    const bool more = run->session->Frame();
    gloopa_frame_done(emscripten_get_now() - start, run->first ? 1 : 0);
    run->first = false;
    if (more) return;
    // The run is over: no more frames. The page keeps the last one on screen
    // and the world stays as it was (a page has nothing to return to).
    emscripten_cancel_main_loop();
    gloopa_sync_saves();
    if (run->onStopped) run->onStopped();
    gloopa_run_stopped();
}

}  // namespace

int RunWindow(World& world, const WindowOptions& opts, const std::function<void(World&)>& beforeFrame,
              const std::function<bool(World&)>& afterFrame) {
    SetStoreCommitHook(&gloopa_sync_saves);
    gloopa_sync_saves();  // what the start-up wrote (a new store's table)

    WindowOptions o = opts;
    // The page sizes the canvas with CSS; the window takes that size (in CSS
    // pixels) and SDL sets the drawing buffer to it times the pixel ratio.
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    if (o.width <= 0 || o.height <= 0) {
        o.width = static_cast<int>(cssW);
        o.height = static_cast<int>(cssH);
    }
    o.vsync = true;  // the browser paces the frames
    // Lives as long as the page: the browser calls its frames from here on.
    auto* run = new WebRun;
    run->session = std::make_unique<WindowSession>(world, o, beforeFrame, afterFrame);
    run->onStopped = opts.onStopped;
    if (!run->session->Open()) {
        gloopa_window_failed();  // the page says why (no WebGL 2, most likely)
        gloopa_run_stopped();
        return run->session->exitCode();
    }
    // Does not return: main's frame stays as it is while the browser runs ours.
    emscripten_set_main_loop_arg(&WebFrame, run, 0, 1);
    return 0;
}

}  // namespace platform
