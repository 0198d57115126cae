/*
 * Builds the pause and settings panels in code and freezes or releases the level through them.
 * Four subscriptions set started_ and ended_, which together decide whether pausing is possible.
 * Pause saves the time scale and the ball's steering flag before overriding them, and Resume puts
 * both back, so the two must run as a pair; paused_ enforces that. RestartLevel goes through
 * Resume first, and the settings panel is only swapped with the pause panel while the game stays
 * frozen.
 */
#include "game/pause/pause_menu.h"

#include "game/audio/sound_toggle.h"
#include "game/ball/ball_movement.h"
#include "game/interface/canvas_manager.h"
#include "game/interface/ui_kit.h"
#include "game/level_management/chapter_flow.h"
#include "game/pause/steering_sensitivity.h"
#include "game/progress/game_manager.h"
#include "game/stage/gameplay_manager.h"
#include "game/template_screens/tap_to_play.h"
#include "platform/core/reflect.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace Gloopa {

GLOOPA_COMPONENT(PauseMenu, "PauseMenu") {
    t.Method("Pause", &PauseMenu::Pause);
    t.Method("Resume", &PauseMenu::Resume);
}

namespace {

using platform::Vec2;
using UiKit::Hex;

// Builds a full-area backdrop with a centred card as its child, so switching the returned object
// shows or hides both. The panel starts hidden.
platform::Ref<platform::SceneObject> Panel(platform::Transform* parent, const char* name, const char* title,
                                           float cardHeight) {
    platform::RectTransform* dim = UiKit::Fill(parent, name);
    UiKit::Paint(dim, Hex(0x1A0B3D, 0.62f), 0.f);  // catches every touch outside the card
    platform::RectTransform* card =
        UiKit::Rect(dim->transform(), "Card", {0.5f, 0.5f}, {0, 0}, {440, cardHeight});
    UiKit::Paint(card, Hex(0x5B3BC4, 0.97f), 0.1f);
    auto* t =
        UiKit::Label(UiKit::Rect(card->transform(), "Title", {0.5f, 1.f}, {0, -70}, {400, 90})->transform(),
                     title, 68, Hex(0xFFE14D));
    t->outlineColor = Hex(0x2A1060, 0.9f);
    dim->gameObject()->SetActive(false);
    return platform::Ref<platform::SceneObject>(dim->gameObject());
}

// Relies on Panel having named the child "Card", and needs a live panel because the reference is
// used without a test.
platform::Transform* CardOf(const platform::Ref<platform::SceneObject>& panel) {
    return panel->transform()->Find("Card");
}

}  // namespace

// The handlers only ever set their flags, and nothing here clears them, so one menu instance
// serves one level from start to end.
void PauseMenu::Awake() {
    // Play begins when the main flow's start screen closes, or on the tap of
    // a chapter flow's tap-to-play overlay; both flows' towers end the same way.
    subs_.push_back(CanvasManager::OnStartScreenClosed.Subscribe(this, [this] { started_ = true; }));
    subs_.push_back(TapToPlay::OnTapped.Subscribe(this, [this] { started_ = true; }));
    subs_.push_back(GameplayManager::OnLevelEnded.Subscribe(this, [this] { ended_ = true; }));
    subs_.push_back(GameplayManager::OnBallHitSpike.Subscribe(this, [this] { ended_ = true; }));
    Build();
}

void PauseMenu::OnDestroy() {
    subs_.clear();
    // Never leave the next scene frozen.
    if (paused_) platform::Time::SetTimeScale(timeScaleBefore_);
}

void PauseMenu::Build() {
    platform::Transform* root = transform();
    platform::Button* pause = UiKit::MakeButton(root, "PauseButton", {0.f, 1.f}, {62, -78}, {88, 88},
                                                Hex(0x7B4DFF), "II", 44, [this] { Pause(); });
    pauseButton_.Reset(pause->gameObject());
    // Hidden until Update finds the level in play.
    pauseButton_->SetActive(false);

    pausePanel_ = Panel(root, "PausePanel", "PAUSED", 560);
    platform::Transform* card = CardOf(pausePanel_);
    UiKit::MakeButton(card, "ResumeButton", {0.5f, 0.5f}, {0, 90}, {340, 104}, Hex(0x36D46B), "RESUME", 46,
                      [this] { Resume(); });
    UiKit::MakeButton(card, "RestartLevelButton", {0.5f, 0.5f}, {0, -35}, {340, 96}, Hex(0xFF9A2E),
                      "RESTART LEVEL", 36, [this] { RestartLevel(); });
    UiKit::MakeButton(card, "SettingsButton", {0.5f, 0.5f}, {0, -155}, {340, 96}, Hex(0x7B4DFF), "SETTINGS",
                      38, [this] { OpenSettings(); });

    settingsPanel_ = Panel(root, "SettingsPanel", "SETTINGS", 660);
    platform::Transform* s = CardOf(settingsPanel_);
    // The same stored switches as the start screen's SOUND and MUSIC buttons.
    world()->BeginBuild();
    platform::Button* sound = UiKit::MakeButton(s, "SoundSetting", {0.5f, 0.5f}, {0, 140}, {360, 92},
                                                Hex(0x36A3D4), "SOUND ON", 38, nullptr);
    // Both toggles get their fields before EndBuild. This one keeps its default texts, while the
    // music toggle below also sets its flag and both of its texts.
    auto* soundToggle = sound->gameObject()->AddComponent<SoundToggle>();
    soundToggle->label.Reset(UiKit::ButtonLabel(sound));
    platform::Button* music = UiKit::MakeButton(s, "MusicSetting", {0.5f, 0.5f}, {0, 30}, {360, 92},
                                                Hex(0xFF6FB5), "MUSIC ON", 38, nullptr);
    auto* musicToggle = music->gameObject()->AddComponent<SoundToggle>();
    musicToggle->music = true;
    musicToggle->onText = "MUSIC ON";
    musicToggle->offText = "MUSIC OFF";
    musicToggle->label.Reset(UiKit::ButtonLabel(music));
    world()->EndBuild();
    // Created with an empty text; ShowSensitivity fills it in once the label is held.
    platform::Button* steer = UiKit::MakeButton(s, "SensitivitySetting", {0.5f, 0.5f}, {0, -80}, {360, 92},
                                                Hex(0xFF9A2E), "", 32, [this] { CycleSensitivity(); });
    sensitivityLabel_.Reset(UiKit::ButtonLabel(steer));
    ShowSensitivity();
    UiKit::MakeButton(s, "SettingsBackButton", {0.5f, 0.5f}, {0, -200 - 30}, {300, 92}, Hex(0x7B4DFF), "BACK",
                      40, [this] { CloseSettings(); });
}

// Stays true while the game is paused, which is why Update tests paused_ as well.
bool PauseMenu::InPlay() const { return started_ && !ended_; }

void PauseMenu::Update() {
    // Worked out on every update rather than in the event handlers, so a change of any of the
    // three flags reaches the button from one place.
    if (pauseButton_) pauseButton_->SetActive(InPlay() && !paused_);
}

// Before play starts and after the level ends, losing focus does nothing, because Pause checks
// InPlay itself.
void PauseMenu::OnApplicationPause(bool paused) {
    // Losing focus pauses; coming back leaves the pause screen up until the
    // player taps RESUME.
    if (paused) Pause();
}

void PauseMenu::Pause() {
    // A second pause must stop here: it would save the frozen scale 0 and the disabled steering as
    // the values to restore, and Resume would then leave the game frozen.
    if (paused_ || !InPlay()) return;
    paused_ = true;
    // Saved rather than assumed to be 1: a level running at 0.5 when paused goes back to 0.5.
    timeScaleBefore_ = platform::Time::timeScale();
    platform::Time::SetTimeScale(0.f);
    if (BallMovement* ball = BallMovement::Instance()) {
        steeringWasOn_ = ball->inputActive;
        ball->inputActive = false;
    }
    if (pauseButton_) pauseButton_->SetActive(false);
    if (pausePanel_) pausePanel_->SetActive(true);
    // A chapter flow's level keeps its own paused flag and tells its listeners.
    if (ChapterFlow::HasLevel()) ChapterFlow::PauseGame(true);
}

void PauseMenu::Resume() {
    // Without a pause in force the saved values are stale or still the defaults, and writing them
    // would override the current time scale and steering.
    if (!paused_) return;
    paused_ = false;
    platform::Time::SetTimeScale(timeScaleBefore_);
    // Restores the earlier flag instead of switching steering on, so a ball that was not steerable
    // before the pause does not become so.
    if (BallMovement* ball = BallMovement::Instance()) ball->inputActive = steeringWasOn_;
    if (pausePanel_) pausePanel_->SetActive(false);
    // The settings panel may be the one showing, so both are hidden.
    if (settingsPanel_) settingsPanel_->SetActive(false);
    if (ChapterFlow::HasLevel()) ChapterFlow::PauseGame(false);
}

// Resume comes first so that the time scale, and a chapter level's paused flag, are back to normal
// before the reload is requested. When nothing is paused it returns at once and the restart still
// goes ahead.
void PauseMenu::RestartLevel() {
    Resume();
    if (ChapterFlow::HasLevel())
        ChapterFlow::ResetLevel();
    else
        GameManager::RestartLevel();
}

// Swaps the panels without touching paused_ or the time scale. The label is refreshed because the
// stored step may have changed since it was last written.
void PauseMenu::OpenSettings() {
    if (pausePanel_) pausePanel_->SetActive(false);
    if (settingsPanel_) settingsPanel_->SetActive(true);
    ShowSensitivity();
}

void PauseMenu::CloseSettings() {
    if (settingsPanel_) settingsPanel_->SetActive(false);
    // The paused_ test keeps the pause screen from appearing over a level that is already running.
    if (pausePanel_ && paused_) pausePanel_->SetActive(true);
}

void PauseMenu::CycleSensitivity() {
    // Wraps after the last step: from normal (1) a tap gives high (2), the next low (0), then
    // normal again.
    SteeringSensitivity::SetStep((SteeringSensitivity::Step() + 1) % SteeringSensitivity::kSteps);
    ShowSensitivity();
}

void PauseMenu::ShowSensitivity() {
    if (auto* l = sensitivityLabel_.Get())
        l->text = std::string("STEERING: ") + SteeringSensitivity::Name(SteeringSensitivity::Step());
}

}  // namespace Gloopa
