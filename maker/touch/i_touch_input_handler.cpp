/*
 * Translates the state of one input source in the current frame into start, move and end calls on
 * a handler, choosing them by the press flag the caller passes in.
 */
#include "maker/touch/i_touch_input_handler.h"

#include "platform/core/input.h"

namespace MorvoResources::MorvoUtils {

using platform::TouchPhase;

void ITouchInputHandler::ReadTouch(const platform::Input& input, bool pressInProgress,
                                   ITouchInputHandler& handler) {
    // Must come before GetTouch(0), which needs at least one touch.
    if (input.touchCount() == 0) return;
    const platform::Touch& touch = input.GetTouch(0);
    if (!pressInProgress) {
        if (touch.phase == TouchPhase::Began) handler.InputStarted(touch.position);
        // The frame that starts a press reports no move or end.
        return;
    }
    if (touch.phase == TouchPhase::Moved) handler.InputRuntime(touch.position);
    if (touch.phase == TouchPhase::Ended) handler.InputEnded(touch.position);
}

void ITouchInputHandler::ReadMouse(const platform::Input& input, bool pressInProgress,
                                   ITouchInputHandler& handler) {
    const platform::Vec2 p = input.mousePosition();
    if (!pressInProgress) {
        if (input.GetMouseButtonDown(0)) handler.InputStarted(p);
        return;
    }
    // Tested before the release, so an end is the last call of a frame.
    if (input.GetMouseButton(0)) handler.InputRuntime(p);
    if (input.GetMouseButtonUp(0)) handler.InputEnded(p);
}

}  // namespace MorvoResources::MorvoUtils
