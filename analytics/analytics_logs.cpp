#include "analytics/analytics_logs.h"

#include "analytics/analytics_manager.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/saturating.h"
#include "platform/core/world.h"
// The milestones are announced by the game's own classes; only their static
// events and counters are used here (all defined in the headers).
#include "game/daily_gift/daily_gift.h"
#include "game/interface/canvas_manager.h"
#include "game/level_management/chapter_flow.h"
#include "game/level_management/monoscene/level_manager.h"
#include "game/level_management/multiscene/level_manager.h"
#include "game/progress/game_manager.h"
#include "game/shop/skin_shop.h"
#include "game/stage/gameplay_manager.h"
#include "game/template_screens/win_screen.h"
#include "maker/vantrel/splash_screen_controller.h"

namespace Wobbla {

using Gloopa::CanvasManager;
using Gloopa::GameManager;
using Gloopa::GameplayManager;
using Gloopa::WinScreen;
using Gloopa::MonosceneLevelManagement::LevelManager;
using SceneFlowLevelManager = Gloopa::MultisceneLevelManagement::LevelManager;
using Vantrel::SplashScreenController;

void AnalyticsLogs::Awake() { world()->DontDestroyOnLoad(gameObject()); }

void AnalyticsLogs::Start() {
    subs_.push_back(SplashScreenController::OnSplashScreenStarted.Subscribe(
        this, &AnalyticsLogs::SplashScreenInitialization));
    subs_.push_back(
        SplashScreenController::OnAllLogosShowed.Subscribe(this, &AnalyticsLogs::LoadingFirstGameScene));
    subs_.push_back(GameManager::OnInitialization.Subscribe(this, &AnalyticsLogs::GameManagerInitialization));
    subs_.push_back(GameManager::OnLoadingScene.Subscribe(this, &AnalyticsLogs::LevelLoaded));
    subs_.push_back(LevelManager::OnWinGame.Subscribe(this, &AnalyticsLogs::LevelFinished));
    subs_.push_back(WinScreen::OnNextButton.Subscribe(this, &AnalyticsLogs::TappedNext));
    // Completions of the other two flows: each win is reported once, by the
    // flow that plays the level.
    subs_.push_back(SceneFlowLevelManager::OnWinGame.Subscribe(this, &AnalyticsLogs::LevelFinished));
    subs_.push_back(GameplayManager::OnLevelEnded.Subscribe(this, &AnalyticsLogs::MainFlowLevelEnded));
    // A level of the main flow begins for the player when its start screen
    // closes (on a tap, or at once after the first level): report the start.
    subs_.push_back(CanvasManager::OnStartScreenClosed.Subscribe(this, &AnalyticsLogs::LevelStarted));
    // Coins spent in the skin shop.
    subs_.push_back(Gloopa::Shop::SkinShop::OnSkinBought.Subscribe(this, &AnalyticsLogs::SkinBought));
    // Coins given by the daily gift.
    subs_.push_back(
        Gloopa::DailyGifts::DailyGift::OnGiftClaimed.Subscribe(this, &AnalyticsLogs::GiftClaimed));
}

void AnalyticsLogs::OnDestroy() { subs_.clear(); }

void AnalyticsLogs::Kpi(const char* line) const {
    if (logKpis) platform::Log::Info(std::string("KPIs: ") + line);
}

int AnalyticsLogs::PlayedLevelNumber() {
    // A chapter flow shows the fake level of the level on screen, which a win
    // that has already saved its advance does not move on.
    if (Gloopa::ChapterFlow::HasLevel()) return Gloopa::ChapterFlow::FakeLevel();
    return platform::SaturatingAdd(GameManager::CurrentLevel, 1);
}

void AnalyticsLogs::SplashScreenInitialization() {
    Kpi("Initializing SplashScreen");
    AnalyticsManager::LogCustomEvent("Initializing SplashScreen");
}

void AnalyticsLogs::LoadingFirstGameScene() {
    Kpi("Loading FirstGameScene");
    AnalyticsManager::LogCustomEvent("Loading FirstGameScene");
}

void AnalyticsLogs::GameManagerInitialization() {
    Kpi("Initializing GameManager");
    AnalyticsManager::LogCustomEvent("Initializing GameManager");
}

void AnalyticsLogs::LevelLoaded(std::string /*levelScene*/, int fakeLevel) {
    Kpi("level loaded");
    AnalyticsManager::LogCustomEvent("Loaded level: " + std::to_string(fakeLevel));
}

void AnalyticsLogs::LevelStarted() {
    Kpi("level started");
    AnalyticsManager::LogLevelStartEvent(PlayedLevelNumber());
}

void AnalyticsLogs::LevelFinished() {
    Kpi("level finished");
    AnalyticsManager::LogLevelCompleteEvent(PlayedLevelNumber());
}

void AnalyticsLogs::MainFlowLevelEnded() {
    // In a chapter flow the same level end becomes that flow's win, which
    // reports it.
    if (!Gloopa::ChapterFlow::HasLevel()) LevelFinished();
}

void AnalyticsLogs::SkinBought(int price, std::string skinId) {
    Kpi("skin bought");
    AnalyticsManager::LogCurrencyUseEvent(static_cast<float>(price), "Skin", skinId);
}

void AnalyticsLogs::GiftClaimed(int streakDay, int coins) {
    Kpi("daily gift claimed");
    AnalyticsManager::LogCurrencyGainEvent(static_cast<float>(coins), "DailyGift",
                                           "Day " + std::to_string(streakDay));
}

void AnalyticsLogs::TappedNext() {
    Kpi("tapped the next button");
    AnalyticsManager::LogCustomEvent("Tapped Next", static_cast<float>(PlayedLevelNumber()));
}

}  // namespace Wobbla

GLOOPA_COMPONENT(Wobbla::AnalyticsLogs, "AnalyticsLogs") {
    t.Field("logKpis", &Wobbla::AnalyticsLogs::logKpis);
}
