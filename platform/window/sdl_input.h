#pragma once
// Turns SDL events into the world's input events: pixels of the drawable with
// the origin at the bottom-left, fingers numbered from 0 in the order they
// touch down (the first finger also drives the primary button, in Input).
// On a desktop the left mouse button and the pointer stand in for the first
// finger whenever no real finger is down, so a mouse drag steers like a swipe.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/core/input.h"

namespace platform {

class SdlInput {
  public:
    /// Window size in points and drawable size in pixels (they differ on high-DPI screens).
    void SetSizes(Vec2 windowPoints, Vec2 drawablePixels);
    /// Pushes the input event(s) `e` stands for; returns false for events that
    /// carry no game input. `uiWantsMouse`/`uiWantsKeyboard`: a developer-tool
    /// window has the pointer or keyboard, so presses stay with it.
    bool Feed(const SDL_Event& e, Input& input, bool uiWantsMouse, bool uiWantsKeyboard);

    static Key MapKey(SDL_Keycode k);

  private:
    Vec2 MousePixels(int x, int y) const;
    int FingerSlot(SDL_FingerID id, bool create);
    bool AnyRealFingerDown() const;

    Vec2 window_{540, 960}, drawable_{540, 960};
    std::vector<SDL_FingerID> fingers_;  // slot i holds the SDL id of finger i (0 = free)
    std::vector<bool> used_;
    int mouseFinger_ = -1;  // finger slot the left mouse button holds; -1 none
};

}  // namespace platform
