#pragma once
// Buttons the ball presses by bouncing on them: the ball entering the
// button's trigger collider presses it. A Button activates on its first
// press; a MultiActivationButton needs `activationCount` presses (each bounce
// on it is one) and shows how many are left with its marks and a number over
// it. Scene files name
// the first "Gloopa.Button", as "Button" is the UI button.
#include <vector>

#include "game/stage/triggers/stage_trigger.h"

namespace platform {
class ParticleSystem;
class TextLabel;
}  // namespace platform

namespace Gloopa {

class Button : public StageTrigger {
  public:
    /// Played on the press (on creation: the first particle effect of the
    /// button's object or children when none is set).
    platform::Ref<platform::ParticleSystem> buttonActivationFX;

    /// Sets "deactivate" on the animation (only when activated), then opens the latch.
    void Deactivate() override;

    void Awake() override;
    void OnTriggerEnter(platform::Component* other) override;
};

class MultiActivationButton : public StageTrigger {
  public:
    /// Presses still needed.
    int activationCount = 3;
    platform::Ref<platform::ParticleSystem> buttonActivationFX;
    /// One mark per press still needed: mark i shows while activationCount > i.
    std::vector<platform::Ref<platform::SceneObject>> pressMarks;
    /// Shows the presses still needed (empty once the button is done).
    platform::Ref<platform::TextLabel> pressesLeftLabel;

    void Awake() override;
    void OnTriggerEnter(platform::Component* other) override;

  private:
    void ShowMarks();
};

}  // namespace Gloopa
