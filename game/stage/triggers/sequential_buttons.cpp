#include "game/stage/triggers/sequential_buttons.h"

#include "game/stage/authoring_warning.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/gfx/renderer.h"

namespace Gloopa {

GLOOPA_COMPONENT(SequentialButtons, "SequentialButtons") {
    t.Base("StageTrigger");
    t.Field("buttons", &SequentialButtons::buttons);
    t.Field("wrongPressColor", &SequentialButtons::wrongPressColor);
    t.Field("wrongPressFlashTime", &SequentialButtons::wrongPressFlashTime);
}

void SequentialButtons::Awake() {
    if (buttons.empty()) WarnAuthoring(this, "lists no buttons; it never activates");
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (StageTrigger* b = buttons[i].Get())
            links_.Add(b, b->OnTriggerActivated, this, &SequentialButtons::ButtonPressed);
        else
            WarnAuthoring(this, "entry " + std::to_string(i) + " of buttons is empty; it never activates");
    }
}

void SequentialButtons::ButtonPressed(StageTrigger* trigger) {
    int i = -1;
    for (size_t k = 0; k < buttons.size(); ++k)
        if (buttons[k].Get() == trigger) {
            i = static_cast<int>(k);
            break;
        }
    platform::Log::Info("Pressed button " + std::to_string(i) + " and expected is " +
                        std::to_string(nextActivationExpected));
    if (i == nextActivationExpected) {
        nextActivationExpected = i + 1;
        if (nextActivationExpected >= static_cast<int>(buttons.size())) ActivateTrigger();
        return;
    }
    // A wrong press: every member, pressed or not, can be pressed again.
    nextActivationExpected = 0;
    for (const platform::Ref<StageTrigger>& b : buttons)
        if (StageTrigger* t = b.Get()) t->Deactivate();
    OnWrongPress.Raise();
    RestoreColors();
    StartRoutine(FlashWrong());
}

platform::Routine SequentialButtons::FlashWrong() {
    const int mine = ++flashes_;
    for (const platform::Ref<StageTrigger>& b : buttons) {
        StageTrigger* t = b.Get();
        if (!t) continue;
        for (platform::Renderer* r : t->gameObject()->GetComponentsInChildren<platform::Renderer>()) {
            flashed_.push_back({platform::Ref<platform::Renderer>(r), r->GetMaterial().color()});
            r->GetMaterial().SetMainColor(wrongPressColor);
        }
    }
    const float until = platform::Time::time() + wrongPressFlashTime;
    while (platform::Time::time() < until) co_await platform::NextFrame{};
    if (mine == flashes_) RestoreColors();
}

void SequentialButtons::RestoreColors() {
    for (const Tint& f : flashed_)
        if (platform::Renderer* r = f.renderer.Get()) r->GetMaterial().SetMainColor(f.color);
    flashed_.clear();
}

}  // namespace Gloopa
