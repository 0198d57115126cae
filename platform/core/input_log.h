#pragma once
// Input logs: every input event of a run with the frame it took effect in, one
// JSON line each, and a replay that feeds such a log back in place of the real
// input. A run is reproducible from its seed and its input log.
//
//   {"frame": 250, "kind": "FingerDown", "x": 270.0, "y": 288.0, "button": 0, "key": 0}
//   {"frame": 251, "kind": "Screen", "x": 540.0, "y": 960.0}
//   {"frame": 1, "kind": "Frame", "dt": 0.016666668}   (frame duration, when it changes)
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/result.h"

namespace platform {

class InputRecorder {
  public:
    ~InputRecorder();
    /// Starts a new log at `path`; false when the file cannot be written.
    bool Open(const std::string& path);
    /// Appends the events about to take effect in `frame`, and the screen size
    /// and frame duration when they changed since the last line.
    void Frame(long long frame, const std::vector<InputEvent>& events, Vec2 screen, float dt);

  private:
    std::FILE* file_ = nullptr;
    Vec2 screen_{-1, -1};
    float dt_ = -1;
};

class InputReplay {
  public:
    /// Reads a log; a fault names the file and line.
    Status Load(const std::string& path);
    /// Replaces `events` with the logged events of `frame`. With `applyScreen`
    /// the logged screen size becomes the input's (headless: the same run);
    /// otherwise positions are scaled from the logged size to the input's
    /// (a window of another size).
    void Frame(long long frame, std::vector<InputEvent>& events, Input& input, bool applyScreen);
    /// The logged duration of `frame`, or `fallback` when the log has none.
    float FrameTime(long long frame, float fallback) const;
    /// The last frame that has an entry (-1 for an empty log).
    long long lastFrame() const { return frames_.empty() ? -1 : frames_.rbegin()->first; }

  private:
    struct Entry {
        bool screen = false;
        Vec2 size{0};
        InputEvent event{InputEvent::Kind::MouseMove};
    };
    std::map<long long, std::vector<Entry>> frames_;
    std::map<long long, float> frameTimes_;  // from that frame on
    Vec2 loggedScreen_{0};
};

}  // namespace platform
