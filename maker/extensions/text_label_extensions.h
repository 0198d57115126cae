#pragma once
// A counting label: the text runs linearly from one integer to another over a
// number of seconds of scaled time (each shown value rounded to the nearest
// integer, halves to the even neighbour) and ends on the new value. The
// label's current text is not read. The operation only builds the routine;
// the caller starts it on a component of its own. A label destroyed while it
// counts ends the routine quietly.
#include "platform/core/component.h"

namespace platform {
class TextLabel;
}

class TextLabelExtensions {
  public:
    static platform::Routine AnimateValueChange(platform::TextLabel* label, int oldValue, int newValue,
                                                float duration);

    /// Nearest integer, a half going to the even neighbour (2.5 → 2, 3.5 → 4).
    static int RoundHalfToEven(float v);
};
