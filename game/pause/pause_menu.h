#pragma once
// Pause and settings for the level being played. A pause button (top left)
// shows while the ball is in play; it, or the window losing focus, freezes the
// game (time scale 0, the ball's steering off) under a pause screen with
// RESUME, RESTART LEVEL and SETTINGS. Settings holds the sound switch, the
// music switch and the steering sensitivity (three steps); all are stored.
// Buttons are named for the bot and tests: "PauseButton", "ResumeButton",
// "RestartLevelButton", "SettingsButton", "SoundSetting", "MusicSetting",
// "SensitivitySetting", "SettingsBackButton". The same menu serves the main
// flow and both chapter flows: in a chapter flow's level it also sets that
// level's paused flag, and RESTART LEVEL reloads through the flow.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/subscription.h"

namespace platform {
class Button;
class TextLabel;
}  // namespace platform

namespace Gloopa {

class PauseMenu : public platform::Component {
  public:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    /// The window lost focus (or came back): losing it pauses a level in play.
    void OnApplicationPause(bool paused) override;

    void Pause();
    void Resume();
    void RestartLevel();
    void OpenSettings();
    void CloseSettings();
    void CycleSensitivity();
    bool IsPaused() const { return paused_; }
    /// The ball is in play: the start screen has closed and the level has not ended.
    bool InPlay() const;

  private:
    void Build();
    void ShowSensitivity();
    platform::Ref<platform::SceneObject> pauseButton_, pausePanel_, settingsPanel_;
    platform::Ref<platform::TextLabel> sensitivityLabel_;
    std::vector<platform::Subscription> subs_;
    bool started_ = false;  // the start screen has closed in this level
    bool ended_ = false;    // the level was won or lost
    bool paused_ = false;
    bool steeringWasOn_ = false;
    float timeScaleBefore_ = 1.f;
};

}  // namespace Gloopa
