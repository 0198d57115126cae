#pragma once
// The clocks. Scaled time follows the time scale; unscaled time does not; real
// time is wall-clock seconds since start in a window run and equals unscaled
// time in headless runs (which use a fixed frame duration).
namespace platform {

struct Clock {
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // seconds since start, ignoring the time scale
    double realtime = 0;      // real seconds since start
    double fixedTime = 0;     // scaled time of the last physics step
    float deltaTime = 0;      // scaled duration of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    long long frameCount = 0;
    bool inFixedStep = false;
};

/// Static view of the current world's clock, as game code reads it.
class Time {
  public:
    static float time();
    static float deltaTime();  // fixedDeltaTime inside a physics step
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float s);
    static long long frameCount();
};

}  // namespace platform
