// Every static event of the game can be raised with nobody listening, and each
// carries its owner-qualified name for traces.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/ball/ball_movement.h"
#include "game/ball/ball_visuals.h"
#include "game/ball/jelly_shape_changer.h"
#include "game/ball/jelly_shaper.h"
#include "game/cheats/hacker_helper.h"
#include "game/coin_ui/deprecated/collectable.h"
#include "game/interface/canvas_manager.h"
#include "game/level_management/monoscene/game_manager.h"
#include "game/level_management/monoscene/level_manager.h"
#include "game/level_management/multiscene/game_manager.h"
#include "game/level_management/multiscene/level_manager.h"
#include "game/machines/jelly_machine_tube.h"
#include "game/progress/currency_manager.h"
#include "game/progress/game_manager.h"
#include "game/stage/collectable.h"
#include "game/stage/debris.h"
#include "game/stage/gameplay_manager.h"
#include "game/stage/shape_gates/jelly_balloon.h"
#include "game/stage/stage.h"
#include "game/template_screens/lose_screen.h"
#include "game/template_screens/tap_to_play.h"
#include "game/template_screens/win_screen.h"
#include "game/transports/hatch_transition.h"
#include "game/transports/pipe.h"
#include "game/transports/wall_hole_transition.h"
#include "maker/touch/touch_handler_2d.h"
#include "maker/touch/touch_input_2d.h"
#include "maker/vantrel/splash_screen_controller.h"
#include "platform/core/log.h"

namespace {

struct Row {
    std::function<void()> raise;
    const char* name;
};

}  // namespace

TEST(EventCatalogue, RaisingWithoutListenersDoesNothingAndNamesAreQualified) {
    const Row rows[] = {
        {[] { Gloopa::BallMovement::OnBallFirstBounce.Raise(); },
         Gloopa::BallMovement::OnBallFirstBounce.Name()},
        {[] { Gloopa::BallMovement::OnBallHitSpike.Raise(platform::Vec3(0)); },
         Gloopa::BallMovement::OnBallHitSpike.Name()},
        {[] { Gloopa::BallMovement::OnBallHitCushion.Raise(); },
         Gloopa::BallMovement::OnBallHitCushion.Name()},
        {[] { Gloopa::BallMovement::OnBallBounce.Raise(platform::Vec3(0)); },
         Gloopa::BallMovement::OnBallBounce.Name()},
        {[] { Gloopa::BallMovement::OnBallLanding.Raise(1.f, platform::Vec3(0)); },
         Gloopa::BallMovement::OnBallLanding.Name()},
        {[] { Gloopa::BallMovement::OnBallMove.Raise(1.f); }, Gloopa::BallMovement::OnBallMove.Name()},
        {[] { Gloopa::BallMovement::OnBallReset.Raise(); }, Gloopa::BallMovement::OnBallReset.Name()},
        {[] { Gloopa::BallMovement::OnStartMovingPipe.Raise(); },
         Gloopa::BallMovement::OnStartMovingPipe.Name()},
        {[] { Gloopa::BallMovement::OnEndMovingPipeOnHeight.Raise(); },
         Gloopa::BallMovement::OnEndMovingPipeOnHeight.Name()},
        {[] { Gloopa::BallMovement::OnBallExitCushion.Raise(); },
         Gloopa::BallMovement::OnBallExitCushion.Name()},
        {[] { Gloopa::BallVisuals::OnEndedExitTube.Raise(); }, Gloopa::BallVisuals::OnEndedExitTube.Name()},
        {[] { Gloopa::JellyShapeChanger::OnMustChangeShape.Raise(Gloopa::JellyShapeType::Box); },
         Gloopa::JellyShapeChanger::OnMustChangeShape.Name()},
        {[] { Gloopa::JellyShaper::OnSlimeShapeUpdate.Raise(Gloopa::JellyShapeType::Box); },
         Gloopa::JellyShaper::OnSlimeShapeUpdate.Name()},
        {[] { Gloopa::HackerHelper::OnMustHack.Raise(Gloopa::Hack::Win); },
         Gloopa::HackerHelper::OnMustHack.Name()},
        {[] { Gloopa::CoinUI::Deprecated::Collectable::OnCollectableCollected.Raise(1, platform::Vec3(0)); },
         Gloopa::CoinUI::Deprecated::Collectable::OnCollectableCollected.Name()},
        {[] { Gloopa::CanvasManager::OnStartScreenClosed.Raise(); },
         Gloopa::CanvasManager::OnStartScreenClosed.Name()},
        {[] { Gloopa::MonosceneLevelManagement::GameManager::OnInitialization.Raise(); },
         Gloopa::MonosceneLevelManagement::GameManager::OnInitialization.Name()},
        {[] { Gloopa::MonosceneLevelManagement::GameManager::OnLoadingScene.Raise(std::string("x"), 1); },
         Gloopa::MonosceneLevelManagement::GameManager::OnLoadingScene.Name()},
        {[] {
             Gloopa::MonosceneLevelManagement::GameManager::OnLoadingFirstScene.Raise(std::string("x"), 1);
         },
         Gloopa::MonosceneLevelManagement::GameManager::OnLoadingFirstScene.Name()},
        {[] { Gloopa::MonosceneLevelManagement::GameManager::OnSceneReset.Raise(std::string("x"), 1); },
         Gloopa::MonosceneLevelManagement::GameManager::OnSceneReset.Name()},
        {[] { Gloopa::MonosceneLevelManagement::LevelManager::OnWinGame.Raise(); },
         Gloopa::MonosceneLevelManagement::LevelManager::OnWinGame.Name()},
        {[] { Gloopa::MonosceneLevelManagement::LevelManager::OnLoseGame.Raise(); },
         Gloopa::MonosceneLevelManagement::LevelManager::OnLoseGame.Name()},
        {[] { Gloopa::MonosceneLevelManagement::LevelManager::OnPauseGame.Raise(); },
         Gloopa::MonosceneLevelManagement::LevelManager::OnPauseGame.Name()},
        {[] { Gloopa::MonosceneLevelManagement::LevelManager::OnUnpauseGame.Raise(); },
         Gloopa::MonosceneLevelManagement::LevelManager::OnUnpauseGame.Name()},
        {[] { Gloopa::MultisceneLevelManagement::GameManager::OnInitialization.Raise(); },
         Gloopa::MultisceneLevelManagement::GameManager::OnInitialization.Name()},
        {[] { Gloopa::MultisceneLevelManagement::GameManager::OnLoadingScene.Raise(std::string("x"), 1); },
         Gloopa::MultisceneLevelManagement::GameManager::OnLoadingScene.Name()},
        {[] {
             Gloopa::MultisceneLevelManagement::GameManager::OnLoadingFirstScene.Raise(std::string("x"), 1);
         },
         Gloopa::MultisceneLevelManagement::GameManager::OnLoadingFirstScene.Name()},
        {[] { Gloopa::MultisceneLevelManagement::GameManager::OnSceneReset.Raise(std::string("x"), 1); },
         Gloopa::MultisceneLevelManagement::GameManager::OnSceneReset.Name()},
        {[] { Gloopa::MultisceneLevelManagement::LevelManager::OnWinGame.Raise(); },
         Gloopa::MultisceneLevelManagement::LevelManager::OnWinGame.Name()},
        {[] { Gloopa::MultisceneLevelManagement::LevelManager::OnLoseGame.Raise(); },
         Gloopa::MultisceneLevelManagement::LevelManager::OnLoseGame.Name()},
        {[] { Gloopa::MultisceneLevelManagement::LevelManager::OnPauseGame.Raise(); },
         Gloopa::MultisceneLevelManagement::LevelManager::OnPauseGame.Name()},
        {[] { Gloopa::MultisceneLevelManagement::LevelManager::OnUnpauseGame.Raise(); },
         Gloopa::MultisceneLevelManagement::LevelManager::OnUnpauseGame.Name()},
        {[] { Gloopa::JellyMachineTube::OnStartMovement.Raise(); },
         Gloopa::JellyMachineTube::OnStartMovement.Name()},
        {[] { Gloopa::JellyMachineTube::OnEndMovement.Raise(); },
         Gloopa::JellyMachineTube::OnEndMovement.Name()},
        {[] { Gloopa::CurrencyManager::OnCurrencyUpdate.Raise(1, 1); },
         Gloopa::CurrencyManager::OnCurrencyUpdate.Name()},
        {[] { Gloopa::GameManager::OnInitialization.Raise(); }, Gloopa::GameManager::OnInitialization.Name()},
        {[] { Gloopa::GameManager::OnLoadingScene.Raise(std::string("x"), 1); },
         Gloopa::GameManager::OnLoadingScene.Name()},
        {[] { Gloopa::Collectable::OnCollectableCollected.Raise(1); },
         Gloopa::Collectable::OnCollectableCollected.Name()},
        {[] { Gloopa::Debris::OnCollected.Raise(nullptr); }, Gloopa::Debris::OnCollected.Name()},
        {[] { Gloopa::GameplayManager::OnBallHitSpike.Raise(); },
         Gloopa::GameplayManager::OnBallHitSpike.Name()},
        {[] { Gloopa::GameplayManager::OnLevelEnded.Raise(); }, Gloopa::GameplayManager::OnLevelEnded.Name()},
        {[] { Gloopa::GameplayManager::OnLevelEndedCurrency.Raise(1); },
         Gloopa::GameplayManager::OnLevelEndedCurrency.Name()},
        {[] { Gloopa::JellyBalloon::OnIncorrectShape.Raise(); },
         Gloopa::JellyBalloon::OnIncorrectShape.Name()},
        {[] { Gloopa::JellyBalloon::OnExitBalloonArea.Raise(); },
         Gloopa::JellyBalloon::OnExitBalloonArea.Name()},
        {[] { Gloopa::Stage::OnStageStarted.Raise(nullptr); }, Gloopa::Stage::OnStageStarted.Name()},
        {[] { Gloopa::Stage::OnStageEnded.Raise(nullptr); }, Gloopa::Stage::OnStageEnded.Name()},
        {[] { Gloopa::LoseScreen::OnRetryButton.Raise(); }, Gloopa::LoseScreen::OnRetryButton.Name()},
        {[] { Gloopa::TapToPlay::OnTapped.Raise(); }, Gloopa::TapToPlay::OnTapped.Name()},
        {[] { Gloopa::WinScreen::OnNextButton.Raise(); }, Gloopa::WinScreen::OnNextButton.Name()},
        {[] { Gloopa::HatchTransition::OnStartHatchTransition.Raise(); },
         Gloopa::HatchTransition::OnStartHatchTransition.Name()},
        {[] { Gloopa::HatchTransition::OnEndHatchTransition.Raise(); },
         Gloopa::HatchTransition::OnEndHatchTransition.Name()},
        {[] { Gloopa::Pipe::OnPipeActivation.Raise(); }, Gloopa::Pipe::OnPipeActivation.Name()},
        {[] { Gloopa::Pipe::OnPipeDeactivation.Raise(); }, Gloopa::Pipe::OnPipeDeactivation.Name()},
        {[] { Gloopa::WallHoleTransition::OnStartHoleTransition.Raise(); },
         Gloopa::WallHoleTransition::OnStartHoleTransition.Name()},
        {[] { Gloopa::WallHoleTransition::OnEndHoleTransition.Raise(); },
         Gloopa::WallHoleTransition::OnEndHoleTransition.Name()},
        {[] { MorvoResources::MorvoUtils::TouchHandler2D::OnMove.Raise(platform::Vec2(0)); },
         MorvoResources::MorvoUtils::TouchHandler2D::OnMove.Name()},
        {[] { MorvoResources::MorvoUtils::TouchHandler2D::OnTapped.Raise(); },
         MorvoResources::MorvoUtils::TouchHandler2D::OnTapped.Name()},
        {[] { MorvoResources::MorvoUtils::TouchInput2D::OnInputStart.Raise(); },
         MorvoResources::MorvoUtils::TouchInput2D::OnInputStart.Name()},
        {[] { MorvoResources::MorvoUtils::TouchInput2D::OnInputMoved.Raise(); },
         MorvoResources::MorvoUtils::TouchInput2D::OnInputMoved.Name()},
        {[] { MorvoResources::MorvoUtils::TouchInput2D::OnInputEnd.Raise(); },
         MorvoResources::MorvoUtils::TouchInput2D::OnInputEnd.Name()},
        {[] { Vantrel::SplashScreenController::OnSplashScreenStarted.Raise(); },
         Vantrel::SplashScreenController::OnSplashScreenStarted.Name()},
        {[] { Vantrel::SplashScreenController::OnAllLogosShowed.Raise(); },
         Vantrel::SplashScreenController::OnAllLogosShowed.Name()},
    };
    const int errors = platform::Log::ErrorCount(), warnings = platform::Log::WarningCount();
    for (const Row& r : rows) {
        const std::string n = r.name;
        EXPECT_NE(n.find('.'), std::string::npos) << n;
        r.raise();
    }
    EXPECT_EQ(platform::Log::ErrorCount(), errors);
    EXPECT_EQ(platform::Log::WarningCount(), warnings);
}
