#pragma once
// A pipe piece that carries the ball along its curve. The ball touching an
// entrance pipe's trigger is drawn through the pipe's mouth onto the start of
// the curve and flows along it at flowSpeed; the end of one piece's curve
// lies in the next piece's trigger, which takes the ball over; an exit pipe
// lets it go at the end of its curve. The ball's own transform is written
// every frame; its rigid body is never touched (the ball and the gameplay
// manager switch physics, input and views on the two announcements).
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace Gloopa {

class PipePath;

class Pipe : public platform::Component {
  public:
    /// The ball has entered an entrance pipe.
    static inline platform::Event<> OnPipeActivation{"Pipe.OnPipeActivation"};
    /// The run of an exit pipe has ended.
    static inline platform::Event<> OnPipeDeactivation{"Pipe.OnPipeDeactivation"};

    /// Speed of the ball in the approach and along the curve (units/s).
    float flowSpeed = 5.f;
    /// The pipe's curve; the PipePath on this object when not authored.
    platform::Ref<PipePath> path;
    bool isEntrancePipe = false;
    bool isExitPipe = false;

    /// The pipe that most recently took the ball; never cleared (a destroyed pipe reads as none).
    static Pipe* CurrentActivePipe() { return currentActivePipe.Get(); }
    /// Forgets the active pipe (a fresh run of the game; used by tests).
    static void ResetCurrentActivePipeForTests() { currentActivePipe.Reset(); }

    /// The run: approach to the curve's start, then the flow along it.
    platform::Routine MoveToCurveStartPosition(platform::Ref<platform::Transform> target);

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(platform::Component* other) override;

  private:
    static inline platform::Ref<Pipe> currentActivePipe;
    bool usable_ = false;
};

}  // namespace Gloopa
