/*
 * Feed is the entry point: it sorts an SDL event by type, converts its position to drawable pixels
 * with the sizes last given to SetSizes, and pushes at most one event into Input. A table of
 * finger slots persists between calls and ties the moves and the release of a touch to its press.
 * The left mouse button borrows a slot from the same table. SetSizes has to follow window changes
 * before further events are fed, or positions are scaled by the old sizes.
 */
#include "platform/window/sdl_input.h"

#include <algorithm>

namespace platform {

// Mouse events need the ratio of the two sizes, finger events just the drawable size.
void SdlInput::SetSizes(Vec2 windowPoints, Vec2 drawablePixels) {
    window_ = windowPoints;
    drawable_ = drawablePixels;
}

// Scales points to pixels and flips y. With a 540x960 window and a 1080x1920 drawable, (100, 200)
// becomes (200, 1520). A window side of zero falls back to scale 1 instead of dividing by zero.
Vec2 SdlInput::MousePixels(int x, int y) const {
    const float sx = window_.x > 0 ? drawable_.x / window_.x : 1.f;
    const float sy = window_.y > 0 ? drawable_.y / window_.y : 1.f;
    return {static_cast<float>(x) * sx, drawable_.y - static_cast<float>(y) * sy};
}

// Looks for the id among the used slots first, then takes the lowest free slot. If fingers A and B
// hold 0 and 1 and A lifts, the next finger gets 0 while B keeps 1.
int SdlInput::FingerSlot(SDL_FingerID id, bool create) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (used_[i] && fingers_[i] == id) return static_cast<int>(i);
    // Moves and releases ask without `create`, so an unknown finger leaves the table unchanged.
    if (!create) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (!used_[i]) {
            used_[i] = true;
            fingers_[i] = id;
            return static_cast<int>(i);
        }
    fingers_.push_back(id);
    used_.push_back(true);
    return static_cast<int>(fingers_.size() - 1);
}

// The mouse's borrowed slot is marked used too, so it has to be skipped here.
bool SdlInput::AnyRealFingerDown() const {
    for (size_t i = 0; i < used_.size(); ++i)
        if (used_[i] && static_cast<int>(i) != mouseFinger_) return true;
    return false;
}

bool SdlInput::Feed(const SDL_Event& e, Input& input, bool uiWantsMouse, bool uiWantsKeyboard) {
    using K = InputEvent::Kind;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;  // fingers come as finger events
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Just presses are held back; a release still goes through, so a drag that ends over a
            // tool window is finished.
            if (down && uiWantsMouse) return false;
            // SDL: 1 left, 2 middle, 3 right; the game: 0 left, 1 right, 2 middle.
            const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                          : e.button.button == SDL_BUTTON_RIGHT  ? 1
                          : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                 : -1;
            if (b < 0) return false;
            const Vec2 p = MousePixels(e.button.x, e.button.y);
            // With a real finger down, the left button falls through and is sent as plain mouse
            // button 0.
            if (b == 0 && down && mouseFinger_ < 0 && !AnyRealFingerDown()) {
                // The game reads the first touch: the mouse becomes that finger.
                // The slot is marked used with an id no SDL finger carries.
                mouseFinger_ = FingerSlot(SDL_TOUCH_MOUSEID, true);
                input.Push({K::FingerDown, p, mouseFinger_});
                return true;
            }
            if (b == 0 && !down && mouseFinger_ >= 0) {
                input.Push({K::FingerUp, p, mouseFinger_});
                // Freed after the push, because `mouseFinger_` is still needed as the event's
                // index.
                used_[static_cast<size_t>(mouseFinger_)] = false;
                mouseFinger_ = -1;
                return true;
            }
            input.Push({down ? K::MouseDown : K::MouseUp, p, b});
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            const Vec2 p = MousePixels(e.motion.x, e.motion.y);
            // With no finger held, the index is sent as 0 rather than -1.
            input.Push({mouseFinger_ >= 0 ? K::FingerMove : K::MouseMove, p, std::max(mouseFinger_, 0)});
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions from the top-left: y = 0.25 on a 1920-pixel
            // drawable becomes 1440 from the bottom.
            const Vec2 p(e.tfinger.x * drawable_.x, (1.f - e.tfinger.y) * drawable_.y);
            if (e.type == SDL_FINGERDOWN) {
                if (uiWantsMouse) return false;
                input.Push({K::FingerDown, p, FingerSlot(e.tfinger.fingerId, true)});
                return true;
            }
            const int slot = FingerSlot(e.tfinger.fingerId, false);
            if (slot < 0) return false;  // a finger whose press we did not pass on
            // The slot can be freed before the push since `slot` keeps the number.
            if (e.type == SDL_FINGERUP) used_[static_cast<size_t>(slot)] = false;
            input.Push({e.type == SDL_FINGERUP ? K::FingerUp : K::FingerMove, p, slot});
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return false;
            if (e.type == SDL_KEYDOWN && uiWantsKeyboard) return false;
            const Key k = MapKey(e.key.keysym.sym);
            if (k == Key::None) return false;
            input.Push({e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, {}, 0, k});
            return true;
        }
        default:
            return false;
    }
}

// The range cases rely on Key listing digits, letters and function keys consecutively in SDL's
// order: SDLK_c is SDLK_a + 2, so it maps to Key::A + 2.
Key SdlInput::MapKey(SDL_Keycode k) {
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_BACKQUOTE:
            return Key::BackQuote;
        // The equals key counts as plus, so no Shift is needed where the two share a key.
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return Key::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Key::Minus;
        default:
            return Key::None;
    }
}

}  // namespace platform
