#pragma once
// Derives a move delta and a tap from 2D touch input.
// Only its announcements exist so far; the behaviour comes with the element itself.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace MorvoResources::MorvoUtils {

class TouchHandler2D : public platform::Component {
public:
    static inline platform::Event<platform::Vec2> OnMove{"TouchHandler2D.OnMove"};
    static inline platform::Event<> OnTapped{"TouchHandler2D.OnTapped"};
};

}  // namespace MorvoResources::MorvoUtils
