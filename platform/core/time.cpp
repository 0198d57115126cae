/*
 * Reads the current world's clock for game code, narrowing its double times to float. A World must
 * exist before any call, since each one goes through World::Current().
 */
#include "platform/core/time.h"

#include <algorithm>

#include "platform/core/world.h"

namespace platform {

float Time::time() {
    // Inside a physics step the step's own clock answers, so code shared with Update needs no
    // special case.
    const Clock& c = World::Current()->clock();
    return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
float Time::deltaTime() {
    const Clock& c = World::Current()->clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledTime() { return static_cast<float>(World::Current()->clock().unscaledTime); }
float Time::unscaledDeltaTime() { return World::Current()->clock().unscaledDeltaTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(World::Current()->clock().realtime); }
float Time::fixedDeltaTime() { return World::Current()->clock().fixedDeltaTime; }
float Time::timeScale() { return World::Current()->clock().timeScale; }
// A negative scale becomes 0, so scaled time never runs backwards.
void Time::SetTimeScale(float s) { World::Current()->clock().timeScale = std::max(0.f, s); }
long long Time::frameCount() { return World::Current()->clock().frameCount; }

}  // namespace platform
