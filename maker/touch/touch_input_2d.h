#pragma once
// Reports a press in screen pixels and in fractions of the screen.
// Only its announcements exist so far; the behaviour comes with the element itself.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace MorvoResources::MorvoUtils {

class TouchInput2D : public platform::Component {
public:
    static inline platform::Event<> OnInputStart{"TouchInput2D.OnInputStart"};
    static inline platform::Event<> OnInputMoved{"TouchInput2D.OnInputMoved"};
    static inline platform::Event<> OnInputEnd{"TouchInput2D.OnInputEnd"};
};

}  // namespace MorvoResources::MorvoUtils
