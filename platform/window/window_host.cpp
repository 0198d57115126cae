/*
 * Works out window sizes, saves the framebuffer as an image and, on desktop builds, runs a session
 * from opening to closing. RunWindow drives a WindowSession, which calls back here for its size
 * while opening and for the PNG when a screenshot is due. The sizing functions only compute; the
 * PNG writer needs a current GL context.
 */
#include "platform/window/window_host.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <vector>

#include "platform/window/gl_api.h"
#include "platform/window/window_session.h"

namespace platform {

// Height leads and width follows unless the display is too narrow: usable 1920x1080 gives 546x972,
// while 500x1000 first gives 506x900, then 450x800 once the width is capped at 450.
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
    // The tighter axis sets the scale: 1000x2000 on a usable 1600x1000 takes 0.95 * 0.5 and
    // becomes 475x950.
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
    // GL hands over the bottom row first. The flip flag is global to stb, so it is reset after the
    // write.
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4);
    stbi_flip_vertically_on_write(0);
    return ok != 0;
}

#ifndef __EMSCRIPTEN__
// The browser's RunWindow is in web_host.cpp: there the browser owns the loop.
int RunWindow(World& world, const WindowOptions& opts, const std::function<void(World&)>& beforeFrame,
              const std::function<bool(World&)>& afterFrame) {
    // Close also runs after a failed Open, to release whatever had been started by then.
    WindowSession session(world, opts, beforeFrame, afterFrame);
    if (session.Open())
        while (session.Frame()) {
        }
    session.Close();
    return session.exitCode();
}
#endif

}  // namespace platform
