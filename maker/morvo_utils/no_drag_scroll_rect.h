#pragma once
// A scroll view that ignores drags on its content: the content moves only by
// the linked scrollbar or from code, so a finger resting on (or dragging
// across) the log text never scrolls it by accident.
#include "platform/ui/scroll_rect.h"

namespace MorvoUtils {

class NoDragScrollRect : public platform::ScrollRect {
  public:
    bool ScrollsOnDrag() const override { return false; }
};

}  // namespace MorvoUtils
