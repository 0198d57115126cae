#pragma once
// Input state for one frame: touches, the primary mouse button (also driven by
// the primary finger: the one that touched down while no other finger drove
// the button, followed by its id until it lifts), mouse position and keys. Fed
// by SDL in the window build and by an InputScript in tests and the autoplay
// bot. Screen coordinates are pixels with the origin at the bottom-left, as the
// game code expects.
//
// Events take effect in the order they were pushed. An event that would undo
// what an earlier event of the same frame did (a finger or button lifted in
// the frame it went down, a key released in the frame it was pressed) waits,
// with the later events of its channel (the pointer, or that key), for the
// next frame: a press and a release that fall between two frames still give
// a press in one frame and a release in the next.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/assert.h"
#include "platform/core/math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};
    Vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

enum class Key {
    None,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    BackQuote,
    Plus,
    Minus,
    Count
};

/// Raw events a source delivers between frames.
struct InputEvent {
    enum class Kind { MouseDown, MouseUp, MouseMove, FingerDown, FingerMove, FingerUp, KeyDown, KeyUp } kind;
    Vec2 position{0};  // pixels, bottom-left origin
    int button = 0;    // mouse button or finger id
    Key key = Key::None;
};

class Input {
  public:
    // Queries (game code).
    bool GetMouseButtonDown(int b) const { return ValidButton(b) && down_[b]; }
    bool GetMouseButton(int b) const { return ValidButton(b) && held_[b]; }
    bool GetMouseButtonUp(int b) const { return ValidButton(b) && up_[b]; }
    Vec2 mousePosition() const { return mouse_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const {
        GLOOPA_ASSERT(i >= 0 && i < touchCount(), "touch index out of range");
        return touches_[static_cast<size_t>(i)];
    }
    const std::vector<Touch>& touches() const { return touches_; }
    /// Id of the finger that drives the primary button; -1 while none does.
    int primaryFingerId() const { return primaryFinger_; }
    /// The touch of a finger id, or null when that finger is not down.
    const Touch* FindTouch(int fingerId) const;
    bool GetKeyDown(Key k) const { return keyDown_[static_cast<size_t>(k)]; }
    bool GetKey(Key k) const { return keyHeld_[static_cast<size_t>(k)]; }
    bool GetKeyUp(Key k) const { return keyUp_[static_cast<size_t>(k)]; }
    bool multiTouchEnabled = false;

    Vec2 screenSize() const { return screen_; }
    void SetScreenSize(Vec2 s) { screen_ = s; }

    /// Queue a raw event; it takes effect at the start of the next frame.
    void Push(const InputEvent& e) { queue_.push_back(e); }
    /// Called by the world at the start of each frame.
    void BeginFrame();
    /// Sees (and may replace) the events queued for a frame just before they
    /// take effect: how runs are recorded and replayed.
    using FeedTap = std::function<void(std::vector<InputEvent>& queued)>;
    void SetTap(FeedTap tap) { tap_ = std::move(tap); }

    /// Convenience for scripts: a finger pressed/moved/released at a position.
    void Press(Vec2 p) { Push({InputEvent::Kind::FingerDown, p, 0}); }
    void Drag(Vec2 p) { Push({InputEvent::Kind::FingerMove, p, 0}); }
    void Release(Vec2 p) { Push({InputEvent::Kind::FingerUp, p, 0}); }
    void Tap(Key k) {
        Push({InputEvent::Kind::KeyDown, {}, 0, k});
        Push({InputEvent::Kind::KeyUp, {}, 0, k});
    }

  private:
    static bool ValidButton(int b) { return b >= 0 && b < 3; }
    /// True when `e` would undo what this frame's earlier events did.
    bool UndoesThisFrame(const InputEvent& e) const;
    void Apply(const InputEvent& e);
    std::vector<InputEvent> queue_;
    std::vector<InputEvent> deferred_;  // held over from the last frame, in order
    FeedTap tap_;
    std::vector<Touch> touches_;
    std::array<bool, 3> down_{}, held_{}, up_{};
    std::array<bool, static_cast<size_t>(Key::Count)> keyDown_{}, keyHeld_{}, keyUp_{};
    int primaryFinger_ = -1;
    Vec2 mouse_{0};
    Vec2 screen_{540, 960};
};

}  // namespace platform
