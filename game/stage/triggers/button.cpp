/*
 * Turns the ball's entry into a trigger collider into a press: animation and effect first, then
 * activation through the shared trigger base. The single button activates at once, while the
 * counting one lowers its count and redraws its marks and number before testing whether it is
 * done. Once activated, both ignore further presses.
 */
#include "game/stage/triggers/button.h"

#include <string>

#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/core/reflect.h"
#include "platform/ui/text_label.h"

namespace Gloopa {

GLOOPA_COMPONENT(Button, "Gloopa.Button") {
    t.Base("StageTrigger");
    t.Field("buttonActivationFX", &Button::buttonActivationFX);
}

GLOOPA_COMPONENT(MultiActivationButton, "MultiActivationButton") {
    t.Base("StageTrigger");
    t.Field("activationCount", &MultiActivationButton::activationCount);
    t.Field("buttonActivationFX", &MultiActivationButton::buttonActivationFX);
    t.Field("pressMarks", &MultiActivationButton::pressMarks);
    t.Field("pressesLeftLabel", &MultiActivationButton::pressesLeftLabel);
}

namespace {

// Other objects can enter the collider too; only those tagged Player count as a press.
bool IsPlayer(const platform::Component* other) { return other && other->gameObject()->CompareTag("Player"); }

void TriggerAnimation(const platform::Component* button, const char* trigger) {
    if (auto* a = button->GetComponentInChildren<platform::Animator>()) a->SetTrigger(trigger);
}

// The animation and the effect of one press.
void ShowPress(const platform::Component* button, const platform::Ref<platform::ParticleSystem>& fx) {
    TriggerAnimation(button, "activate");
    if (platform::ParticleSystem* p = fx.Get()) p->Play();
}

}  // namespace

void Button::Awake() {
    // An effect assigned in the scene takes precedence over the one found by search.
    if (!buttonActivationFX) buttonActivationFX.Reset(GetComponentInChildren<platform::ParticleSystem>());
}

void Button::OnTriggerEnter(platform::Component* other) {
    if (activated || !IsPlayer(other)) return;
    ShowPress(this, buttonActivationFX);
    ActivateTrigger();
}

void Button::Deactivate() {
    // Must come before the base call, which opens the latch this test reads.
    if (activated) TriggerAnimation(this, "deactivate");
    StageTrigger::Deactivate();
}

void MultiActivationButton::Awake() {
    if (!buttonActivationFX) buttonActivationFX.Reset(GetComponentInChildren<platform::ParticleSystem>());
    // Brings marks and label in line with the configured count before the first press.
    ShowMarks();
}

void MultiActivationButton::OnTriggerEnter(platform::Component* other) {
    if (activated || !IsPlayer(other)) return;
    ShowPress(this, buttonActivationFX);
    --activationCount;
    ShowMarks();
    // A count of 3 goes 2, 1, 0 and activates on the third press. A configured count of 0 drops to
    // -1 and activates on the first.
    if (activationCount <= 0) ActivateTrigger();
}

void MultiActivationButton::ShowMarks() {
    // With 2 presses left, marks 0 and 1 show and mark 2 is off. The index is cast to int because
    // an unsigned comparison would turn a count of -1 into a huge number and light every mark.
    for (size_t i = 0; i < pressMarks.size(); ++i)
        if (platform::SceneObject* m = pressMarks[i].Get())
            m->SetActive(activationCount > static_cast<int>(i));
    if (platform::TextLabel* l = pressesLeftLabel.Get())
        l->SetText(activationCount > 0 ? std::to_string(activationCount) : std::string());
}

}  // namespace Gloopa
