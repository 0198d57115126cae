#pragma once
// One run of the game in a window: SDL video, the window with its GL context,
// the renderer and Dear ImGui, opened once; then one call per frame. The
// desktop host calls Frame in a loop; the browser host once per animation
// frame (the browser owns the loop there).
#include <functional>
#include <memory>

#include "platform/window/window_host.h"

namespace platform {

class World;

class WindowSession {
  public:
    WindowSession(World& world, const WindowOptions& opts, std::function<void(World&)> beforeFrame,
                  std::function<bool(World&)> afterFrame);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    /// Starts SDL video and opens the window, GL, the renderer and ImGui.
    /// False (with an error line in the log) when any of them failed; Close
    /// then releases what was opened.
    bool Open();
    /// One frame: SDL events to the world, world.Step, the scene and the UI
    /// drawn, the frame shown. False once the run is over: the window was
    /// closed, Escape pressed, the screenshot written, or afterFrame said so.
    bool Frame();
    /// Destroys every object of the world while the window still exists
    /// (OnDestroy hooks may use it), then closes GL, ImGui and SDL video.
    void Close();
    /// 0, or 1 when the window, GL or the screenshot failed.
    int exitCode() const;

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace platform
