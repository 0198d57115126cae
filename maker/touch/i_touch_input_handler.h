#pragma once
// What the touch input components have in common: each frame they read either
// the first touch or the left mouse button and turn it into a press that
// starts, moves and ends.
#include "platform/core/math.h"

namespace platform {
class Input;
}

namespace MorvoResources::MorvoUtils {

class ITouchInputHandler {
  public:
    virtual ~ITouchInputHandler() = default;

    /// Reads the first touch: it starts a press when it has just begun; during
    /// a press it reports frames in which it moved, then its end. A touch that
    /// stays still reports nothing, and a cancelled touch does not end the press.
    virtual void TouchUpdate() = 0;
    /// Reads the left mouse button: it starts a press when it went down; during
    /// a press it reports every frame it is held (moved or not) and its release.
    virtual void MouseUpdate() = 0;

    /// Screen pixels, origin bottom-left.
    virtual void InputStarted(platform::Vec2 position) = 0;
    virtual void InputRuntime(platform::Vec2 position) = 0;
    virtual void InputEnded(platform::Vec2 position) = 0;

  protected:
    /// The shared reading of the two sources, for a press flag kept by the
    /// implementing class.
    static void ReadTouch(const platform::Input& input, bool pressInProgress, ITouchInputHandler& handler);
    static void ReadMouse(const platform::Input& input, bool pressInProgress, ITouchInputHandler& handler);
};

}  // namespace MorvoResources::MorvoUtils
