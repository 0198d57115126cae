/*
 * Turns game events into sound effects. Awake subscribes to the events shared by the whole level,
 * and Start() links to the individual buttons and doors found in the world. The handlers decide
 * whether a sound is due and pass a clip name on to the three-argument Start, which looks it up in
 * the sound bank, hands it to the mixer and announces it. The run length, the bounce count, the
 * level-over flag and a few timestamps are the state the handlers share; OnDestroy undoes every
 * registration.
 */
#include "game/audio/sound_effects.h"

#include <algorithm>
#include <cmath>

#include "game/audio/sound_bank.h"
#include "game/ball/ball_movement.h"
#include "game/ball/jelly_shaper.h"
#include "game/coin_ui/currency_hud.h"
#include "game/interface/canvas_manager.h"
#include "game/machines/jelly_machine_tube.h"
#include "game/stage/collectable.h"
#include "game/stage/floor_breakable.h"
#include "game/stage/gameplay_manager.h"
#include "game/stage/hazards/fire_warm_up.h"
#include "game/stage/stage.h"
#include "game/stage/triggers/button.h"
#include "game/stage/triggers/door.h"
#include "game/stage/triggers/sequential_buttons.h"
#include "game/transports/hatch_transition.h"
#include "game/transports/pipe.h"
#include "game/transports/wall_hole_transition.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"

namespace Gloopa {

GLOOPA_COMPONENT(SoundEffects, "SoundEffects") {
    t.Field("uiButtons", &SoundEffects::uiButtons);
    t.Field("pitchStepPerStage", &SoundEffects::pitchStepPerStage);
    t.Field("maxPitchSteps", &SoundEffects::maxPitchSteps);
    t.Field("bouncesThatEndRun", &SoundEffects::bouncesThatEndRun);
    t.Field("fireHearingHeight", &SoundEffects::fireHearingHeight);
    t.Field("coinTickInterval", &SoundEffects::coinTickInterval);
    t.Method("Play", &SoundEffects::Play);
}

bool SoundEffects::Muted() { return platform::PreferenceStore::GetInt(kMutedKey, 0) != 0; }

// The preference is written first and needs no world. Without a current world only the stored
// value changes, and the next Awake applies it to the mixer.
void SoundEffects::SetMuted(bool muted) {
    platform::PreferenceStore::SetInt(kMutedKey, muted ? 1 : 0);
    if (platform::World* w = platform::World::Current())
        w->System<platform::AudioSystem>().mixer().SetMuted(muted);
}

platform::Mixer* SoundEffects::Mix() {
    platform::World* w = world();
    return w ? &w->System<platform::AudioSystem>().mixer() : nullptr;
}

void SoundEffects::Awake() {
    if (platform::Mixer* m = Mix()) m->SetMuted(Muted());
    // Base of the silent half second that SettingUp measures.
    if (world()) startTime_ = world()->clock().time;
    subs_.push_back(BallMovement::OnBallBounce.Subscribe(this, &SoundEffects::OnBounce));
    subs_.push_back(Stage::OnStageEnded.Subscribe(this, &SoundEffects::OnStageEnded));
    subs_.push_back(GameplayManager::OnBallHitSpike.Subscribe(this, &SoundEffects::OnSpike));
    subs_.push_back(JellyShaper::OnSlimeShapeUpdate.Subscribe(this, &SoundEffects::OnShape));
    subs_.push_back(BallMovement::OnBallHitCushion.Subscribe(
        this, [this] { Play("cushion"); }, this));
    subs_.push_back(Collectable::OnCollectableCollected.Subscribe(
        this, [this](int) { Play("coin"); }, this));
    subs_.push_back(GameplayManager::OnLevelEnded.Subscribe(
        this,
        [this] {
            // Nothing here clears this again, so bounces and fire warm-ups stay silent for the
            // rest of this component's life.
            levelOver_ = true;
            Play("win");
        },
        this));
    // Each one-shot moment and the effect it plays.
    const std::pair<platform::Event<>*, const char*> moments[] = {
        {&Pipe::OnPipeActivation, "pipe_in"},
        {&Pipe::OnPipeDeactivation, "pipe_out"},
        {&HatchTransition::OnStartHatchTransition, "hatch"},
        {&WallHoleTransition::OnStartHoleTransition, "wall_hole"},
        {&JellyMachineTube::OnStartMovement, "machine_in"},
        {&JellyMachineTube::OnEndMovement, "machine_out"},
        {&FloorBreakable::OnFloorBroken, "floor_break"},
        {&SequentialButtons::OnWrongPress, "wrong"},
    };
    for (const auto& [event, clip] : moments) {
        // Copied into the lambda by value, because the handler outlives this loop and its local
        // table.
        const std::string name = clip;
        subs_.push_back(event->Subscribe(
            clip, [this, name] { Play(name); }, this));
    }
    subs_.push_back(FireWarmUp::OnWarmUpStarted.Subscribe(this, &SoundEffects::OnFireWarmUp));
    subs_.push_back(CoinUI::CurrencyHUD::OnCountStep.Subscribe(this, &SoundEffects::OnCoinCounted));
    for (auto& b : uiButtons)
        if (platform::Button* button = b.Get()) button->onClick.AddListener(this, [this] { Play("click"); });
}

void SoundEffects::Start() {
    platform::World* w = world();
    if (!w) return;
    for (Button* b : w->FindObjectsOfType<Button>(true))
        links_.Add(b, b->OnTriggerActivated, this, &SoundEffects::OnButtonPressed);
    for (MultiActivationButton* b : w->FindObjectsOfType<MultiActivationButton>(true))
        links_.Add(b, b->OnTriggerActivated, this, &SoundEffects::OnButtonPressed);
    // A door is heard through its openTrigger; a door without one is skipped and makes no sound.
    for (Door* d : w->FindObjectsOfType<Door>(true))
        if (StageTrigger* t = d->openTrigger.Get())
            links_.Add(t, t->OnTriggerActivated, this, &SoundEffects::OnDoorOpened);
}

// The handlers capture this, so they must be detached before the component goes. The UI button
// listeners are held in neither subs_ nor links_ and are removed by their owner key.
void SoundEffects::OnDestroy() {
    subs_.clear();
    links_.Clear();
    for (auto& b : uiButtons)
        if (platform::Button* button = b.Get()) button->onClick.RemoveListener(this);
}

void SoundEffects::Play(std::string clip) { Start(clip, 1.f, 1.f); }

// An unknown name logs a warning, while a missing mixer returns quietly; OnSoundPlayed is raised
// in neither case. Muting is not checked here, so the event is still raised while the mixer is
// muted.
void SoundEffects::Start(const std::string& clip, float gain, float pitch) {
    auto c = SoundBank::Get(clip);
    if (!c) {
        platform::Log::Warning("SoundEffects: no sound named '" + clip + "'");
        return;
    }
    platform::Mixer* m = Mix();
    if (!m) return;
    m->Play(std::move(c), gain, pitch);
    OnSoundPlayed.Raise(clip);
}

// With Awake at 12.0, a shape change at 12.3 is silent and one at 12.5 is heard.
bool SoundEffects::SettingUp() const {
    // The level applies its first shape and its elements' first states while
    // it is set up: no sound then.
    return world() && world()->clock().time - startTime_ < 0.5;
}

// With the default values a run of 4 gives 1.24, and a run of 15 is held at 10 steps, giving 1.6.
// A negative maxPitchSteps counts as 0, which leaves the pitch at 1.
float SoundEffects::BouncePitch() const {
    return 1.f + pitchStepPerStage * static_cast<float>(std::min(run_, std::max(0, maxPitchSteps)));
}

void SoundEffects::OnBounce(platform::Vec3) {
    if (levelOver_) return;  // the fanfare plays over the end stage
    // The filter comes before the count, so a landing that touches several colliders uses up only
    // one bounce.
    if (!world() || !landing_.NewLanding(world()->clock().time)) return;
    // With the default of 3, the first three bounces on a stage keep the run. The fourth clears it
    // before the pitch is worked out, so that bounce already plays at pitch 1.
    if (++bouncesOnStage_ > bouncesThatEndRun) run_ = 0;
    Start("bounce", 1.f, BouncePitch());
}

void SoundEffects::OnFireWarmUp(platform::Vec3 position) {
    if (SettingUp() || levelOver_) return;
    const BallMovement* ball = BallMovement::Instance();
    // Heard from the stage the ball is on or dropping to (it hops well above its floor).
    const float below = ball ? ball->transform()->position().y - position.y : 1e9f;
    if (below > fireHearingHeight || below < -2.f) return;
    // Pipes lit in step warm up together: one hiss for them all.
    const double now = world()->clock().time;
    // A negative time means none has played yet. A skipped warm-up does not move the timestamp:
    // after one at 5.0, another at 5.2 is dropped and one at 5.4 is heard.
    if (lastWarmUp_ >= 0 && now - lastWarmUp_ < 0.3) return;
    lastWarmUp_ = now;
    Play("fire_warm");
}

void SoundEffects::OnCoinCounted(int) {
    const double now = world() ? world()->clock().time : 0;
    // Steps at 1.00, 1.03 and 1.07 tick on the first and third. The last test lets a tick through
    // if the clock has gone back; otherwise the negative gap would keep the count silent until the
    // clock caught up.
    if (lastTick_ >= 0 && now - lastTick_ < coinTickInterval && now >= lastTick_) return;
    lastTick_ = now;
    Play("coin_tick");
}

// A run cleared by lingering starts again from 1 here, and the next stage gets a fresh bounce
// allowance.
void SoundEffects::OnStageEnded(Stage*) {
    ++run_;
    bouncesOnStage_ = 0;
}

void SoundEffects::OnSpike() {
    run_ = 0;
    Play("spike");
}

void SoundEffects::OnShape(JellyShapeType) {
    if (SettingUp()) return;
    Play("shape");
}

}  // namespace Gloopa
