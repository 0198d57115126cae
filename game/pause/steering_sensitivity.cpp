/*
 * Keeps the chosen step in the preference store and applies it to the ball on the same object.
 * SetStep stores the step and raises OnChanged, and each live component answers by rescaling from
 * the value it captured in Awake.
 */
#include "game/pause/steering_sensitivity.h"

#include "game/ball/ball_movement.h"
#include "game/progress/stored_value.h"
#include "platform/core/prefs.h"
#include "platform/core/reflect.h"

namespace Gloopa {

GLOOPA_COMPONENT(SteeringSensitivity, "SteeringSensitivity") {}

int SteeringSensitivity::Step() {
    const int s = platform::PreferenceStore::GetInt(kKey, kNormal);
    if (s >= 0 && s < kSteps) return s;
    // Warned once, then the step used instead is stored in its place.
    StoredValue::Warn(kKey, std::to_string(s),
                      "is not a steering step (0 to " + std::to_string(kSteps - 1) + ")",
                      std::to_string(kNormal) + " (" + Name(kNormal) + ")");
    platform::PreferenceStore::SetInt(kKey, kNormal);
    return kNormal;
}

void SteeringSensitivity::SetStep(int step) {
    // An invalid step becomes normal before it is stored or announced, so listeners receive only 0
    // to 2, and Step() already returns the new value to them.
    if (step < 0 || step >= kSteps) step = kNormal;
    platform::PreferenceStore::SetInt(kKey, step);
    OnChanged.Raise(step);
}

float SteeringSensitivity::Factor(int step) {
    static constexpr float kFactors[kSteps] = {0.7f, 1.f, 1.4f};
    return kFactors[step >= 0 && step < kSteps ? step : kNormal];
}

const char* SteeringSensitivity::Name(int step) {
    static constexpr const char* kNames[kSteps] = {"LOW", "NORMAL", "HIGH"};
    return kNames[step >= 0 && step < kSteps ? step : kNormal];
}

void SteeringSensitivity::Awake() {
    // Must be read before Apply overwrites it. Scaling from this value keeps changes from
    // compounding: 2.0 goes to 2.8 on high, then to 1.4 on low, not 1.96.
    if (auto* ball = GetComponent<BallMovement>()) authored_ = ball->inputSensibility;
    Apply(Step());
    changedSub_ = OnChanged.Subscribe(this, &SteeringSensitivity::Apply);
}

void SteeringSensitivity::OnDestroy() { changedSub_.Reset(); }

void SteeringSensitivity::Apply(int step) {
    if (auto* ball = GetComponent<BallMovement>()) ball->inputSensibility = authored_ * Factor(step);
}

}  // namespace Gloopa
