/*
 * Switches the level's screens and runs the victory sequence. Awake sets which objects show at
 * first and subscribes to the ball and stage events; those events, the button clicks and the key
 * and tap checks in Update all end in the same handlers. When a level ends, delayed calls run
 * VictoryStep1, VictoryStep3 and VictoryStep4 in turn, while SkipVictory cancels what is left and
 * goes straight to the end state. Both routes pay through CreditCoins, where coinsCredited_ lets
 * one payment through per victory.
 */
#include "game/interface/canvas_manager.h"

#include <cmath>
#include <string>

#include "game/ball/ball_movement.h"
#include "game/coin_ui/coin_collected_on_ui.h"
#include "game/coin_ui/currency_hud.h"
#include "game/progress/currency_manager.h"
#include "game/progress/game_manager.h"
#include "game/stage/gameplay_manager.h"
#include "maker/generic_routines.h"
#include "platform/anim/particle_system.h"
#include "platform/core/input.h"
#include "platform/core/prefs.h"
#include "platform/core/prefs_transaction.h"
#include "platform/core/reflect.h"
#include "platform/core/saturating.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"

namespace Gloopa {

using MorvoResources::MorvoUtils::GenericRoutines;
using platform::PreferenceStore;

GLOOPA_COMPONENT(CanvasManager, "CanvasManager") {
    t.Field("startScreen", &CanvasManager::startScreen);
    t.Field("retryScreen", &CanvasManager::retryScreen);
    t.Field("nextLevelScreen", &CanvasManager::nextLevelScreen);
    t.Field("victoryBanner", &CanvasManager::victoryBanner);
    t.Field("levelLabelObj", &CanvasManager::levelLabelObj);
    t.Field("levelLabel1", &CanvasManager::levelLabel1);
    t.Field("levelLabel2", &CanvasManager::levelLabel2);
    t.Field("tutorialObj", &CanvasManager::tutorialObj);
    t.Field("currencyHud", &CanvasManager::currencyHud);
    t.Field("collectedOnUI", &CanvasManager::collectedOnUI);
    t.Field("flyingCoins", &CanvasManager::flyingCoins);
    t.Field("startScreenButton", &CanvasManager::startScreenButton);
    t.Field("retryButton", &CanvasManager::retryButton);
    t.Field("nextLevelButton", &CanvasManager::nextLevelButton);
    t.Field("victoryBannerTime", &CanvasManager::victoryBannerTime);
    t.Field("coinFlyTime", &CanvasManager::coinFlyTime);
    t.Field("moveAmountForTutorial", &CanvasManager::moveAmountForTutorial);
}

namespace {

// A reference that leads to no object is skipped, so a canvas without one of the screens still
// runs the rest.
void SetActive(const platform::Ref<platform::SceneObject>& o, bool on) {
    if (auto* obj = o.Get()) obj->SetActive(on);
}
template <class C>
void SetObjectActive(const platform::Ref<C>& c, bool on) {
    if (auto* comp = c.Get()) comp->gameObject()->SetActive(on);
}
bool TutorialPending() { return PreferenceStore::GetInt(CanvasManager::kTutorialKey, 0) == 0; }

}  // namespace

CanvasManager::CanvasManager() = default;

void CanvasManager::Awake() {
    // coinFlyTime - 0.5 is used later as a delay and as the counting time, so this floor keeps it
    // from going below zero.
    if (coinFlyTime < 0.5f) coinFlyTime = 0.5f;

    // A camera already set on the canvas is kept; the tagged one is looked up when there is none.
    if (auto* canvas = GetComponent<platform::Canvas>(); canvas && !canvas->worldCamera)
        if (platform::SceneObject* cam = world()->FindWithTag("CanvasCamera")) canvas->worldCamera.Reset(cam);

    SetActive(startScreen, true);
    SetActive(retryScreen, false);
    SetActive(nextLevelScreen, false);
    // ActivateNextLevelScreen does not switch the banner on itself, so it has to be active from
    // here on.
    SetActive(victoryBanner, true);
    SetObjectActive(nextLevelButton, false);
    SetActive(levelLabelObj, false);
    SetActive(tutorialObj, false);
    SetObjectActive(currencyHud, true);

    subs_.push_back(GameplayManager::OnBallHitSpike.Subscribe(this, &CanvasManager::ActivateRetryScreen));
    subs_.push_back(
        GameplayManager::OnLevelEndedCurrency.Subscribe(this, &CanvasManager::ActivateNextLevelScreen));
    // Once the tutorial is done there is no subscription, so ball moves cost nothing in later
    // levels.
    if (TutorialPending())
        tutorialSub_ = BallMovement::OnBallMove.Subscribe(this, &CanvasManager::CheckForTutorial);

    // Each listener's key is the address of its own reference member, which gives the three
    // buttons separate keys that OnDestroy can remove by.
    if (auto* b = startScreenButton.Get())
        b->onClick.AddListener(&startScreenButton, [this] { DeactivateStartScreen(); });
    if (auto* b = retryButton.Get()) b->onClick.AddListener(&retryButton, [this] { RetryButtonPress(); });
    if (auto* b = nextLevelButton.Get())
        b->onClick.AddListener(&nextLevelButton, [this] { NextLevelButtonPress(); });
}

void CanvasManager::Start() {
    // After a restart or an advance the start screen is never seen.
    if (!GameManager::FirstLevelInSession) DeactivateStartScreen();
    // CurrentLevel 0 reads "Level 1". The saturating add keeps the largest int from overflowing.
    const std::string text = "Level " + std::to_string(platform::SaturatingAdd(GameManager::CurrentLevel, 1));
    if (auto* l = levelLabel1.Get()) l->SetText(text);
    if (auto* l = levelLabel2.Get()) l->SetText(text);
}

void CanvasManager::Update() {
    const platform::Input& in = world()->input();
    const bool mainKey = in.GetKeyDown(platform::Key::Space) || in.GetKeyDown(platform::Key::Return);
    auto on = [](const platform::Ref<platform::SceneObject>& o) { return o && o->activeInHierarchy(); };
    if (on(startScreen)) {
        // A release like a click's; a press on the start button has closed it already.
        if (mainKey || in.GetMouseButtonUp(0)) DeactivateStartScreen();
        // Stops here so that the input which closes the start screen cannot also act on the checks
        // below in the same frame.
        return;
    }
    // A tap while the victory plays skips straight to the next button.
    if (victoryPending_ && world()->clock().frameCount != victoryStartFrame_ && in.GetMouseButtonDown(0)) {
        SkipVictory();
        return;
    }
    if (!mainKey) return;
    // A key acts where its button could be pressed: during the victory the next button is still
    // hidden, so Space does nothing until VictoryStep4 shows it.
    if (on(retryScreen)) {
        RetryButtonPress();
    } else if (platform::Button* next = nextLevelButton.Get();
               next && next->gameObject()->activeInHierarchy() && next->IsInteractable()) {
        NextLevelButtonPress();
    }
}

void CanvasManager::OnDestroy() {
    // The events are static and outlive this component, so its handlers must be gone before it is.
    subs_.clear();
    tutorialSub_.Reset();
    // Buttons destroyed before this component are skipped.
    if (auto* b = startScreenButton.GetEvenIfDying()) b->onClick.RemoveListener(&startScreenButton);
    if (auto* b = retryButton.GetEvenIfDying()) b->onClick.RemoveListener(&retryButton);
    if (auto* b = nextLevelButton.GetEvenIfDying()) b->onClick.RemoveListener(&nextLevelButton);
}

// Reached from the start button, from Update and from Start. It does not check that the screen was
// open, so each call raises OnStartScreenClosed, and listeners run after the screens have switched
// but before the tutorial hint appears.
void CanvasManager::DeactivateStartScreen() {
    SetActive(startScreen, false);
    SetActive(levelLabelObj, true);
    SetObjectActive(currencyHud, false);  // the counter is hidden during play
    OnStartScreenClosed.Raise();
    if (TutorialPending()) SetActive(tutorialObj, true);
}

void CanvasManager::ActivateRetryScreen() {
    SetActive(levelLabelObj, false);
    SetActive(retryScreen, true);
}

void CanvasManager::ActivateNextLevelScreen(int currencyCollected) {
    SetActive(levelLabelObj, false);
    SetActive(nextLevelScreen, true);
    victoryPending_ = true;
    // The delayed steps carry the amount in their captures; this copy is for SkipVictory, which
    // has no argument to take it from.
    victoryCoins_ = currencyCollected;
    coinsCredited_ = false;
    victoryStartFrame_ = world()->clock().frameCount;
    GenericRoutines::DoAfterTime(
        victoryBannerTime, [this, currencyCollected] { VictoryStep1(currencyCollected); }, this);
}

// With the default times, counted from the level's end, this step runs at 1.5 s, the coins are
// credited at 2.5 s, the effect stops at 4.5 s and the next button appears at 6 s.
void CanvasManager::VictoryStep1(int currencyCollected) {
    SetActive(victoryBanner, false);
    if (auto* gain = collectedOnUI.Get()) gain->Show(currencyCollected);
    SetObjectActive(currencyHud, true);
    if (platform::ParticleSystem* fx = flyingCoins.Get()) {
        if (auto* hud = currencyHud.Get()) {
            // The counter's place relative to the effect, in canvas units (a UI
            // object's place comes from its rect, not its local position).
            const platform::Vec2 d =
                platform::ui::CanvasPointOf(hud->transform()) - platform::ui::CanvasPointOf(fx->transform());
            const platform::Vec3 dir(d.x, d.y, 0);
            // A zero vector has no direction to normalize, so an effect lying right on the counter
            // keeps its rotation. Otherwise its up axis is turned towards the counter.
            if (platform::math::Length(dir) > 1e-5f)
                fx->transform()->SetRotation(
                    glm::rotation(platform::Vec3(0, 1, 0), platform::math::Normalized(dir)));
        }
        fx->Play();
    }
    GenericRoutines::DoAfterTime(
        coinFlyTime - 0.5f,
        [this] {
            if (platform::ParticleSystem* fx = flyingCoins.Get()) fx->Stop();
        },
        this);
    GenericRoutines::DoAfterTime(
        1.f, [this, currencyCollected] { VictoryStep3(currencyCollected); }, this);
}

void CanvasManager::VictoryStep3(int currencyCollected) {
    // The count is given half a second less than the wait for VictoryStep4, so it can finish
    // before the next button shows.
    CreditCoins(currencyCollected, coinFlyTime - 0.5f);
    GenericRoutines::DoAfterTime(
        coinFlyTime, [this] { VictoryStep4(); }, this);
}

void CanvasManager::CreditCoins(int currencyCollected, float countTime) {
    if (coinsCredited_) return;
    coinsCredited_ = true;
    // Set before AddCurrency so that the new duration is in place when the balance changes.
    if (auto* hud = currencyHud.Get()) hud->SetAnimationTime(countTime);
    // The coins and the advance are one save: a kill at any moment after
    // it neither replays the level nor pays its coins twice.
    platform::PrefsTransaction save;
    // Both calls must stay within the lifetime of save, which ends with this function; moving one
    // out would split the save in two.
    CurrencyManager::AddCurrency(currencyCollected);
    GameManager::BankNextLevel();
}

void CanvasManager::VictoryStep4() {
    victoryPending_ = false;
    if (auto* gain = collectedOnUI.Get()) gain->Hide();
    SetObjectActive(nextLevelButton, true);
}

void CanvasManager::SkipVictory() {
    if (!victoryPending_) return;
    // Has to come first: a step left running would later repeat its changes, and VictoryStep1
    // would start the coin effect again.
    StopAllRoutines();  // the pending victory steps
    SetActive(victoryBanner, false);
    if (platform::ParticleSystem* fx = flyingCoins.Get()) fx->Stop();
    // Repeats what VictoryStep1 shows, as that step may not have run yet.
    SetObjectActive(currencyHud, true);
    // If VictoryStep3 has already paid, this returns at once and the count under way keeps its own
    // duration.
    CreditCoins(victoryCoins_, 0.3f);
    VictoryStep4();
}

void CanvasManager::CheckForTutorial(float strength) {
    // Swerves to either side add up: -200 and then 300 make 500, which is enough to finish the
    // tutorial.
    moveAmountForTutorial += std::fabs(strength);
    if (moveAmountForTutorial < kTutorialMoveAmount) return;
    SetActive(tutorialObj, false);
    PreferenceStore::SetInt(kTutorialKey, 1);
    tutorialSub_.Reset();
}

void CanvasManager::RetryButtonPress() { GameManager::RestartLevel(); }

// The next button appears after CreditCoins has banked the advance, so coins and progress are
// already stored by then.
void CanvasManager::NextLevelButtonPress() { GameManager::LoadLevel(0, false); }

}  // namespace Gloopa
