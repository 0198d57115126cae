#pragma once
// Names of the keyboard keys, so scene files can write "F1" or "Alpha1" for a
// Key field and traces print them. Kept apart from input.h so that the input
// code does not pull in the reflection headers.
#include "platform/core/enum_names.h"
#include "platform/core/input.h"

namespace platform {

GLOOPA_ENUM(Key, "None", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7",
            "Alpha8", "Alpha9", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
            "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Space", "Return", "Escape", "Backspace",
            "Tab", "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "LeftShift", "RightShift",
            "LeftControl", "RightControl", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11",
            "F12", "BackQuote", "Plus", "Minus")

}  // namespace platform
