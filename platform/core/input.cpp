#include "platform/core/input.h"

#include <algorithm>

namespace platform {

const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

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

    // The tap sees only the events new this frame, so a recorded run replays
    // with the same hold-overs as the live one.
    std::vector<InputEvent> fresh;
    fresh.swap(queue_);
    if (tap_) tap_(fresh);
    std::vector<InputEvent> events;
    events.swap(deferred_);
    events.insert(events.end(), fresh.begin(), fresh.end());
    // A held-over event holds back the later events of its own channel (the
    // pointer: fingers and mouse; or that one key), so each channel keeps its
    // order; other channels go on.
    bool pointerHeld = false;
    std::array<bool, static_cast<size_t>(Key::Count)> keyHeld{};
    for (const InputEvent& e : events) {
        using K = InputEvent::Kind;
        const bool isKey = e.kind == K::KeyDown || e.kind == K::KeyUp;
        bool& held = isKey ? keyHeld[static_cast<size_t>(e.key)] : pointerHeld;
        if (held || UndoesThisFrame(e)) {
            held = true;
            deferred_.push_back(e);
            continue;
        }
        Apply(e);
    }
}

bool Input::UndoesThisFrame(const InputEvent& e) const {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::MouseDown:
            return ValidButton(e.button) && up_[e.button];
        case K::MouseUp:
            return ValidButton(e.button) && down_[e.button];
        case K::FingerDown:
            // The same finger back down, or a new press of the primary button
            // in the frame it was released.
            for (const Touch& t : touches_)
                if (t.fingerId == e.button && t.phase == TouchPhase::Ended) return true;
            return primaryFinger_ < 0 && up_[0];
        case K::FingerUp: {
            const Touch* t = FindTouch(e.button);
            return t && t->phase == TouchPhase::Began;
        }
        case K::KeyUp:
            return keyDown_[static_cast<size_t>(e.key)];
        case K::KeyDown:  // a key may come up and go down again in one frame
        case K::MouseMove:
        case K::FingerMove:
            return false;
    }
    return false;
}

void Input::Apply(const InputEvent& e) {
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
        case K::FingerDown:
            touches_.push_back(Touch{e.button, e.position, Vec2(0), TouchPhase::Began});
            if (primaryFinger_ < 0) {
                primaryFinger_ = e.button;
                down_[0] = !held_[0];
                held_[0] = true;
                mouse_ = e.position;
            }
            break;
        case K::FingerMove:
            for (Touch& t : touches_) {
                if (t.fingerId != e.button || t.phase == TouchPhase::Ended) continue;
                t.deltaPosition += e.position - t.position;
                t.position = e.position;
                if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
                if (t.fingerId == primaryFinger_) mouse_ = e.position;
            }
            break;
        case K::FingerUp:
            for (Touch& t : touches_) {
                if (t.fingerId != e.button || t.phase == TouchPhase::Ended) continue;
                t.deltaPosition += e.position - t.position;
                t.position = e.position;
                t.phase = TouchPhase::Ended;
                if (t.fingerId == primaryFinger_) {
                    if (held_[0]) up_[0] = true;
                    held_[0] = false;
                    mouse_ = e.position;
                    primaryFinger_ = -1;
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
            if (keyHeld_[k]) keyUp_[k] = true;
            keyHeld_[k] = false;
            break;
        }
    }
}

}  // namespace platform
