#include "game/audio/sound_effects.h"

#include <algorithm>

#include "game/audio/sound_bank.h"
#include "game/ball/ball_movement.h"
#include "game/ball/jelly_shaper.h"
#include "game/interface/canvas_manager.h"
#include "game/stage/collectable.h"
#include "game/stage/gameplay_manager.h"
#include "game/stage/stage.h"
#include "game/stage/triggers/button.h"
#include "game/stage/triggers/door.h"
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
    t.Method("Play", &SoundEffects::Play);
}

bool SoundEffects::Muted() { return platform::PreferenceStore::GetInt(kMutedKey, 0) != 0; }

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
            levelOver_ = true;
            Play("win");
        },
        this));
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
    for (Door* d : w->FindObjectsOfType<Door>(true))
        if (StageTrigger* t = d->openTrigger.Get())
            links_.Add(t, t->OnTriggerActivated, this, &SoundEffects::OnDoorOpened);
}

void SoundEffects::OnDestroy() {
    subs_.clear();
    links_.Clear();
    for (auto& b : uiButtons)
        if (platform::Button* button = b.Get()) button->onClick.RemoveListener(this);
}

void SoundEffects::Play(std::string clip) {
    auto c = SoundBank::Get(clip);
    if (!c) {
        platform::Log::Warning("SoundEffects: no sound named '" + clip + "'");
        return;
    }
    if (platform::Mixer* m = Mix()) m->Play(std::move(c));
}

float SoundEffects::BouncePitch() const {
    return 1.f + pitchStepPerStage * static_cast<float>(std::min(run_, std::max(0, maxPitchSteps)));
}

void SoundEffects::OnBounce(platform::Vec3) {
    if (levelOver_) return;  // the fanfare plays over the end stage
    if (++bouncesOnStage_ > bouncesThatEndRun) run_ = 0;
    if (platform::Mixer* m = Mix()) m->Play(SoundBank::Get("bounce"), 1.f, BouncePitch());
}

void SoundEffects::OnStageEnded(Stage*) {
    ++run_;
    bouncesOnStage_ = 0;
}

void SoundEffects::OnSpike() {
    run_ = 0;
    Play("spike");
}

void SoundEffects::OnShape(JellyShapeType) {
    // The ball applies its first shape while the level is set up: no sound then.
    if (world() && world()->clock().time - startTime_ < 0.5) return;
    Play("shape");
}

}  // namespace Gloopa
