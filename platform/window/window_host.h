#pragma once
// The window build's frame loop: an SDL2 window with an OpenGL 3.3 core
// context, SDL input fed to the world, the 3D scene, then the UI through Dear
// ImGui.
#include <functional>
#include <string>

namespace platform {

class World;

struct WindowOptions {
    /// Window size in points; 0 fits a phone-shaped window to the display
    /// (FitPhoneWindow of its usable area).
    int width = 0, height = 0;
    std::string title = "Gloopa";
    std::string screenshotPath;
    float screenshotAt = -1;
    bool vsync = true;
    /// Seconds per frame; 0 follows the real clock. A fixed step makes a run
    /// (and so a screenshot) the same as the headless run of the same flags.
    float fixedFrame = 0.f;
    /// When set, turns each frame's measured duration into the one stepped
    /// (a replayed run steps the durations it was recorded with).
    std::function<float(float measured)> frameTime;
    /// Folder holding shaders/ (the assets folder). Empty: the assets folder
    /// next to the sources this was built from.
    std::string assetsDir;
    /// Browser build only: RunWindow does not return there (the browser owns
    /// the loop); this runs once when the run stops. The page keeps showing
    /// the last frame and the world is left as it is.
    std::function<void()> onStopped;
};

/// Runs frames in a window until afterFrame returns false, the window is
/// closed, or the screenshot was written.
/// - beforeFrame (may be empty) runs before each world.Step (the autoplay bot
///   pushes input there); afterFrame (may be empty) after each frame is shown.
/// - SDL input goes to world.input(): mouse, touch fingers as touches (the
///   first finger also drives the primary button), keys; pixels of the
///   drawable with the origin bottom-left. The screen size is the drawable
///   size. Focus loss or minimising pauses the world (SetPaused(true)), coming
///   back resumes it. The clipboard is the system's while the window exists.
/// - Escape quits, unless a developer-tool window has the keyboard.
/// - Frame duration: real elapsed time, at most 1/15 s.
/// - Screenshot: at the first frame whose game time reaches screenshotAt, the
///   frame is saved as a PNG and the loop ends.
/// - Shutdown: every object of the world is destroyed (OnDisable/OnDestroy
///   run) while the window still exists, then GL and SDL are closed.
/// Returns 0, or 1 when the window, GL or the screenshot failed (with an error
/// line in the log).
int RunWindow(World& world, const WindowOptions& opts, const std::function<void(World&)>& beforeFrame,
              const std::function<bool(World&)>& afterFrame);

/// Size of a portrait 9:16 window about 90% as tall as a display's usable
/// area (and never wider than 90% of it).
struct WindowSize {
    int width = 0, height = 0;
};
WindowSize FitPhoneWindow(int usableWidth, int usableHeight);
/// A requested window size that fits the usable area as it is; one that does
/// not is shrunk, keeping its aspect, to 95% of it (room for the title bar).
WindowSize FitRequestedWindow(WindowSize requested, int usableWidth, int usableHeight);

/// Saves the current read framebuffer (width x height, RGBA) as a PNG, flipped
/// so the top row comes first. Returns false if it could not be written.
bool SaveFramebufferPng(const std::string& path, int width, int height);

}  // namespace platform
