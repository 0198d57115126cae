#pragma once
// Reports a press as the point of the 3D scene under the finger.
// Only its announcements exist so far; the behaviour comes with the component itself.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace MorvoResources::MorvoUtils {

class TouchInput3D : public platform::Component {
public:
    // The events are private and reached through these add and remove operations.
    static void AddOnInputStart(void (*fn)()) { OnInputStart.Add(fn); }
    static void RemoveOnInputStart(void (*fn)()) { OnInputStart.Remove(fn); }
    static void AddOnInputMoved(void (*fn)()) { OnInputMoved.Add(fn); }
    static void RemoveOnInputMoved(void (*fn)()) { OnInputMoved.Remove(fn); }
    static void AddOnInputEnd(void (*fn)()) { OnInputEnd.Add(fn); }
    static void RemoveOnInputEnd(void (*fn)()) { OnInputEnd.Remove(fn); }

private:
    static inline platform::Event<> OnInputStart{"TouchInput3D.OnInputStart"};
    static inline platform::Event<> OnInputMoved{"TouchInput3D.OnInputMoved"};
    static inline platform::Event<> OnInputEnd{"TouchInput3D.OnInputEnd"};
};

}  // namespace MorvoResources::MorvoUtils
