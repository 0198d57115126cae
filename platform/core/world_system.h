#pragma once
// A service plugged into the world's frame (physics, constraints, rendering).
namespace platform {

class World;

class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    /// At the start of the frame, after input was taken and before Start/Update
    /// (the UI dispatches clicks here).
    virtual void OnFrameBegin(World&) {}
    /// After every FixedUpdate of one physics step.
    virtual void OnFixedStep(World&) {}
    /// The sleeper waker (World::SetSleeperWaker) only: wake the sleeping
    /// components whose FixedUpdate would now see something new.
    virtual void WakeDueSleepers(World&) {}
    /// After every LateUpdate of the frame.
    virtual void OnLateUpdate(World&) {}
    /// At the very end of the frame, after destroys and scene loads.
    virtual void OnFrameEnd(World&) {}
};

}  // namespace platform
