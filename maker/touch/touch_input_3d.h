#pragma once
// Reports a press as the point of the 3D scene under the finger.
//
// Like TouchInput2D (one instance, kept across scene loads unless
// `keepAliveAcrossLoads` is cleared; first touch or left mouse button), but
// each screen point is first shifted by `touch3DOffset` (fractions of the
// screen) when `useOffset3D` is set, then a ray of at most 1000 units from the
// main camera (taken on start, and again after a load took it away) through
// it is cast against `layerMask3D`. The
// hit point is stored, or (0, 0, 0) when the ray hits nothing or there is no
// camera. Times are seconds of scaled time.
#include "maker/touch/i_touch_input_handler.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/physics/physics.h"

namespace platform {
class Camera;
}

namespace MorvoResources::MorvoUtils {

class TouchInput3D : public platform::Component, public ITouchInputHandler {
  public:
    // The events are private and reached through these add and remove operations.
    static void AddOnInputStart(void (*fn)()) { OnInputStart.Add(fn); }
    static void RemoveOnInputStart(void (*fn)()) { OnInputStart.Remove(fn); }
    static void AddOnInputMoved(void (*fn)()) { OnInputMoved.Add(fn); }
    static void RemoveOnInputMoved(void (*fn)()) { OnInputMoved.Remove(fn); }
    static void AddOnInputEnd(void (*fn)()) { OnInputEnd.Add(fn); }
    static void RemoveOnInputEnd(void (*fn)()) { OnInputEnd.Remove(fn); }
    /// Member handlers: `TouchInput3D::AddOnInputStart(this, &Me::OnPress)`;
    /// skipped once the listener is destroyed.
    template <class C>
    static void AddOnInputStart(C* listener, void (C::*method)()) {
        OnInputStart.Add(listener, method);
    }
    template <class C>
    static void RemoveOnInputStart(C* listener, void (C::*method)()) {
        OnInputStart.Remove(listener, method);
    }
    template <class C>
    static void AddOnInputMoved(C* listener, void (C::*method)()) {
        OnInputMoved.Add(listener, method);
    }
    template <class C>
    static void RemoveOnInputMoved(C* listener, void (C::*method)()) {
        OnInputMoved.Remove(listener, method);
    }
    template <class C>
    static void AddOnInputEnd(C* listener, void (C::*method)()) {
        OnInputEnd.Add(listener, method);
    }
    template <class C>
    static void RemoveOnInputEnd(C* listener, void (C::*method)()) {
        OnInputEnd.Remove(listener, method);
    }

    /// Longest ray cast, world units.
    static constexpr float kMaxRayDistance = 1000.f;

    static inline platform::Ref<TouchInput3D> instance;
    /// A press is in progress (belongs to the class, not to one instance).
    static inline bool inputStarted = false;
    static inline platform::Vec3 startPosition3D{0};
    static inline platform::Vec3 runtimePosition3D{0};
    static inline platform::Vec3 endPosition3D{0};

    bool keepAliveAcrossLoads = true;
    platform::Ref<platform::Camera> mainCamera;
    float inputStartTime = 0;
    float inputEndTime = 0;
    float inputDuration = 0;
    /// Layers the ray may hit (authored; every layer by default).
    int layerMask3D = platform::kAllLayers;
    bool useOffset3D = false;
    /// Shift of the screen point, in fractions of the screen width and height.
    platform::Vec2 touch3DOffset{0};

    float GetInputDuration() const { return inputDuration; }
    static platform::Vec3 GetStartPosition3D() { return startPosition3D; }
    static platform::Vec3 GetRuntimePosition3D() { return runtimePosition3D; }
    static platform::Vec3 GetEndPosition3D() { return endPosition3D; }
    void SetOffset3D(platform::Vec2 newOffset, bool use);

    /// The scene point under a screen point (after the offset), or zero.
    platform::Vec3 ScenePointUnder(platform::Vec2 screenPoint) const;

    void TouchUpdate() override;
    void MouseUpdate() override;
    void InputStarted(platform::Vec2 position) override;
    void InputRuntime(platform::Vec2 position) override;
    void InputEnded(platform::Vec2 position) override;

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    static inline platform::Event<> OnInputStart{"TouchInput3D.OnInputStart"};
    static inline platform::Event<> OnInputMoved{"TouchInput3D.OnInputMoved"};
    static inline platform::Event<> OnInputEnd{"TouchInput3D.OnInputEnd"};
};

}  // namespace MorvoResources::MorvoUtils
