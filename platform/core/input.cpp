#include "platform/core/input.h"

#include <algorithm>

namespace platform {

void Input::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
    keyDown_.fill(false);
    keyUp_.fill(false);
    // Ended touches disappear; the others become stationary until they move.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }
    // A key pressed and released between two frames is seen down in one frame
    // and up in the next, so that no tap is lost.
    for (Key k : pendingKeyUps_) {
        keyHeld_[static_cast<size_t>(k)] = false;
        keyUp_[static_cast<size_t>(k)] = true;
    }
    pendingKeyUps_.clear();

    std::vector<InputEvent> events;
    events.swap(queue_);
    if (tap_) tap_(events);
    for (const InputEvent& e : events) {
        using K = InputEvent::Kind;
        switch (e.kind) {
            case K::MouseDown:
                if (ValidButton(e.button)) {
                    down_[e.button] = !held_[e.button];
                    held_[e.button] = true;
                }
                mouse_ = e.position;
                break;
            case K::MouseUp:
                if (ValidButton(e.button)) {
                    if (held_[e.button]) up_[e.button] = true;
                    held_[e.button] = false;
                }
                mouse_ = e.position;
                break;
            case K::MouseMove:
                mouse_ = e.position;
                break;
            case K::FingerDown: {
                Touch t{e.button, e.position, Vec2(0), TouchPhase::Began};
                touches_.push_back(t);
                if (touches_.size() == 1) {
                    down_[0] = !held_[0];
                    held_[0] = true;
                    mouse_ = e.position;
                }
                break;
            }
            case K::FingerMove:
                for (size_t i = 0; i < touches_.size(); ++i) {
                    Touch& t = touches_[i];
                    if (t.fingerId != e.button || t.phase == TouchPhase::Ended) continue;
                    t.deltaPosition += e.position - t.position;
                    t.position = e.position;
                    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
                    if (i == 0) mouse_ = e.position;
                }
                break;
            case K::FingerUp:
                for (size_t i = 0; i < touches_.size(); ++i) {
                    Touch& t = touches_[i];
                    if (t.fingerId != e.button) continue;
                    t.deltaPosition += e.position - t.position;
                    t.position = e.position;
                    t.phase = TouchPhase::Ended;
                    if (i == 0) {
                        if (held_[0]) up_[0] = true;
                        held_[0] = false;
                        mouse_ = e.position;
                    }
                }
                break;
            case K::KeyDown: {
                const size_t k = static_cast<size_t>(e.key);
                if (!keyHeld_[k]) keyDown_[k] = true;
                keyHeld_[k] = true;
                break;
            }
            case K::KeyUp: {
                const size_t k = static_cast<size_t>(e.key);
                if (keyDown_[k])
                    pendingKeyUps_.push_back(e.key);
                else {
                    if (keyHeld_[k]) keyUp_[k] = true;
                    keyHeld_[k] = false;
                }
                break;
            }
        }
    }
}

}  // namespace platform
