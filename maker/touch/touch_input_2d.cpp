/*
 * Polls touch or mouse once per frame and keeps the resulting press in static fields. Start, move
 * and end handlers store position and timing first and raise their event last, so a listener
 * already reads the new values. The raw positions stay in pixels; the normalized getters divide
 * them when called.
 */
#include "maker/touch/touch_input_2d.h"

#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace MorvoResources::MorvoUtils {

using platform::Time;
using platform::Vec2;

namespace {

// Divides by the current screen size; without a world (or with an empty
// screen) the stored value is kept rather than turned into infinities.
Vec2 Normalize(const Vec2& raw, Vec2& stored) {
    platform::World* w = platform::World::Current();
    if (!w) return stored;
    const Vec2 screen = w->input().screenSize();
    if (screen.x <= 0 || screen.y <= 0) return stored;
    // For example, raw (540, 480) on a 1080 by 1920 screen gives (0.5, 0.25).
    stored = raw / screen;
    return stored;
}

}  // namespace

Vec2 TouchInput2D::GetStartPositionNormalized() {
    return Normalize(startPositionRaw, startPositionNormalized);
}
Vec2 TouchInput2D::GetRuntimePositionNormalized() {
    return Normalize(runtimePositionRaw, runtimePositionNormalized);
}
Vec2 TouchInput2D::GetEndPositionNormalized() { return Normalize(endPositionRaw, endPositionNormalized); }

void TouchInput2D::Awake() {
    // A duplicate returns before touching `instance`, so the first one stays registered until the
    // duplicate's object is gone.
    if (instance && instance.Get() != this) {
        world()->Destroy(gameObject());
        return;
    }
    instance.Reset(this);
    if (keepAliveAcrossLoads) world()->DontDestroyOnLoad(gameObject());
}

void TouchInput2D::Update() {
    if (world()->input().touchCount() > 0)
        TouchUpdate();
    else
        MouseUpdate();
}

void TouchInput2D::TouchUpdate() { ReadTouch(world()->input(), inputStarted, *this); }
void TouchInput2D::MouseUpdate() { ReadMouse(world()->input(), inputStarted, *this); }

void TouchInput2D::InputStarted(Vec2 position) {
    inputStarted = true;
    // The runtime position is seeded too, so reading it before the first move gives the press
    // point, not the previous press's last one.
    startPositionRaw = runtimePositionRaw = position;
    inputStartTime = Time::time();
    OnInputStart.Raise();
}

void TouchInput2D::InputRuntime(Vec2 position) {
    inputDuration = Time::time() - inputStartTime;
    runtimePositionRaw = position;
    OnInputMoved.Raise();
}

void TouchInput2D::InputEnded(Vec2 position) {
    inputEndTime = Time::time();
    inputDuration = inputEndTime - inputStartTime;
    endPositionRaw = position;
    // Cleared before the event, so listeners to the end already see no press in progress.
    inputStarted = false;
    OnInputEnd.Raise();
}

GLOOPA_COMPONENT(TouchInput2D, "TouchInput2D") {
    t.Field("keepAliveAcrossLoads", &TouchInput2D::keepAliveAcrossLoads);
}

}  // namespace MorvoResources::MorvoUtils
