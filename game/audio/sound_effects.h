#pragma once
// The level's sounds: it listens to the bus and plays the synthesised effects
// (bounce, coin, spike, cushion, shape change, button, door, win fanfare, pipes,
// hatches, wall holes, the jelly machine, breaking floors, fire warm-ups near
// the ball, a wrong press in a sequence, coins counting into the balance) and a
// click for each of its UI buttons. One landing plays one bounce, however many
// colliders it touches. The bounce rises in pitch while the ball keeps
// dropping from stage to stage with few bounces on each; lingering on a stage
// or dying brings it back down. Sits on the level canvas.
#include <string>
#include <vector>

#include "game/ball/jelly_shape_type.h"
#include "game/ball/landing_filter.h"
#include "game/stage/instance_links.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/subscription.h"

namespace platform {
class Button;
class Mixer;
}  // namespace platform

namespace Gloopa {

class Stage;
class StageTrigger;

class SoundEffects : public platform::Component {
  public:
    /// Buttons that click when pressed.
    std::vector<platform::Ref<platform::Button>> uiButtons;
    /// Pitch added to the bounce per stage of the run (0.06 ≈ a semitone).
    float pitchStepPerStage = 0.06f;
    /// The run stops rising after this many stages.
    int maxPitchSteps = 10;
    /// A run ends on the bounce after this many bounces on one stage.
    int bouncesThatEndRun = 3;
    /// A fire pipe's warm-up is heard from at most this far below the ball.
    float fireHearingHeight = 7.f;
    /// Shortest gap between two ticks of the coin count, in seconds.
    float coinTickInterval = 0.06f;

    /// Every effect started, by its sound bank name (what the mixer was asked to play).
    static inline platform::Event<std::string> OnSoundPlayed{"SoundEffects.OnSoundPlayed"};

    /// Preference key of the mute switch (1 muted; absent or 0 sound on).
    static constexpr const char* kMutedKey = "SoundMuted";
    static bool Muted();
    /// Stores the switch and applies it to the running mixer.
    static void SetMuted(bool muted);

    /// Plays one effect of the sound bank (also for inspector and animation events).
    void Play(std::string clip);
    /// Pitch the next bounce plays at.
    float BouncePitch() const;
    int runLength() const { return run_; }

    void Awake() override;
    /// Listens to the level's buttons and doors (found once the level is built).
    void Start() override;
    void OnDestroy() override;

  private:
    void OnBounce(platform::Vec3);
    void OnStageEnded(Stage*);
    void OnSpike();
    void OnShape(JellyShapeType);
    void OnButtonPressed(StageTrigger*) { Play("button"); }
    void OnDoorOpened(StageTrigger*) { Play("door"); }
    void OnFireWarmUp(platform::Vec3 position);
    void OnCoinCounted(int);
    void Start(const std::string& clip, float gain, float pitch);
    bool SettingUp() const;
    platform::Mixer* Mix();

    int run_ = 0;
    int bouncesOnStage_ = 0;
    bool levelOver_ = false;
    double startTime_ = 0;
    double lastTick_ = -1, lastWarmUp_ = -1;
    LandingFilter landing_;
    std::vector<platform::Subscription> subs_;
    InstanceLinks links_;  // on the buttons' and doors' triggers
};

}  // namespace Gloopa
