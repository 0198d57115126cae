#pragma once
// Reports a press in screen pixels and in fractions of the screen.
//
// One instance lives at a time: a second one destroys its own scene object on
// creation; the first keeps its object alive across scene loads unless
// `keepAliveAcrossLoads` is cleared. Each frame it reads the first touch, or
// the left mouse button when no finger is down (see ITouchInputHandler), and
// raises OnInputStart, OnInputMoved and OnInputEnd. The positions are static:
// read them through the getters. Times are seconds of scaled time.
#include "maker/touch/i_touch_input_handler.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace MorvoResources::MorvoUtils {

class TouchInput2D : public platform::Component, public ITouchInputHandler {
  public:
    static inline platform::Event<> OnInputStart{"TouchInput2D.OnInputStart"};
    static inline platform::Event<> OnInputMoved{"TouchInput2D.OnInputMoved"};
    static inline platform::Event<> OnInputEnd{"TouchInput2D.OnInputEnd"};

    /// The live instance (reads as empty once it is destroyed).
    static inline platform::Ref<TouchInput2D> instance;
    /// A press is in progress (belongs to the class, not to one instance).
    static inline bool inputStarted = false;

    static inline platform::Vec2 startPositionRaw{0};
    static inline platform::Vec2 runtimePositionRaw{0};
    static inline platform::Vec2 endPositionRaw{0};
    static inline platform::Vec2 startPositionNormalized{0};
    static inline platform::Vec2 runtimePositionNormalized{0};
    static inline platform::Vec2 endPositionNormalized{0};

    /// Keep the instance's object alive across scene loads (authored).
    bool keepAliveAcrossLoads = true;
    float inputStartTime = 0;
    float inputEndTime = 0;
    /// Time since the start at the last move, or at the end.
    float inputDuration = 0;

    float GetInputDuration() const { return inputDuration; }
    static platform::Vec2 GetStartPositionRaw() { return startPositionRaw; }
    static platform::Vec2 GetRuntimePositionRaw() { return runtimePositionRaw; }
    static platform::Vec2 GetEndPositionRaw() { return endPositionRaw; }
    /// The raw position divided by the screen size at the time of the call
    /// (so an old press follows a rotation of the screen); the result is also
    /// stored in the matching normalized field.
    static platform::Vec2 GetStartPositionNormalized();
    static platform::Vec2 GetRuntimePositionNormalized();
    static platform::Vec2 GetEndPositionNormalized();

    void TouchUpdate() override;
    void MouseUpdate() override;
    void InputStarted(platform::Vec2 position) override;
    void InputRuntime(platform::Vec2 position) override;
    void InputEnded(platform::Vec2 position) override;

    void Awake() override;
    void Update() override;
};

}  // namespace MorvoResources::MorvoUtils
