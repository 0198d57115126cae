// The event bus as the shipped game wires it: in a level reached through the
// real start-up chain, every event that some component must hear has at least
// that many listening classes subscribed, and a headless autoplay run of the
// real executable raises every event that normal play raises. A component that
// forgets to subscribe, or a raiser that goes quiet, fails here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/ball/ball_movement.h"
#include "game/ball/ball_visuals.h"
#include "game/ball/jelly_shape_changer.h"
#include "game/ball/jelly_shaper.h"
#include "game/game_fixture.h"
#include "game/interface/canvas_manager.h"
#include "game/machines/jelly_machine_tube.h"
#include "game/progress/currency_manager.h"
#include "game/progress/game_manager.h"
#include "game/stage/collectable.h"
#include "game/stage/debris.h"
#include "game/stage/gameplay_manager.h"
#include "game/stage/shape_gates/jelly_balloon.h"
#include "game/stage/stage.h"
#include "game/transports/hatch_transition.h"
#include "game/transports/pipe.h"
#include "game/transports/wall_hole_transition.h"
#include "maker/vantrel/splash_screen_controller.h"

namespace fs = std::filesystem;

namespace {

struct Row {
    const char* name;
    std::function<size_t()> listeners;
    size_t heardBy;     // listening classes in every level scene (the splash's, for the splash events)
    bool raisedInPlay;  // a headless autoplay win raises it
};

template <class E>
Row R(E& e, size_t heardBy, bool raised) {
    return {e.Name(), [&e] { return e.ListenerCount(); }, heardBy, raised};
}

using namespace Gloopa;

std::vector<Row> Catalogue() {
    return {
        R(GameManager::OnInitialization, 1, true),  // milestone logger
        R(GameManager::OnLoadingScene, 1, true),
        R(CurrencyManager::OnCurrencyUpdate, 1, true),  // coin counter
        R(BallMovement::OnBallFirstBounce, 1, true),    // gameplay manager
        R(BallMovement::OnBallHitSpike, 2, false),      // visuals, gameplay manager
        R(BallMovement::OnBallHitCushion, 1, false),
        R(BallMovement::OnBallBounce, 3, true),  // visuals, gameplay manager, effects
        R(BallMovement::OnBallLanding, 2, false),
        R(BallMovement::OnBallMove, 1, true),
        R(BallMovement::OnBallReset, 1, true),
        R(BallMovement::OnBallExitCushion, 1, false),
        R(JellyShapeChanger::OnMustChangeShape, 1, false),  // the shaper
        R(JellyShaper::OnSlimeShapeUpdate, 1, true),
        R(BallVisuals::OnEndedExitTube, 1, false),  // the ball
        R(Stage::OnStageStarted, 2, true),          // ball, gameplay manager
        R(Stage::OnStageEnded, 2, true),
        R(GameplayManager::OnBallHitSpike, 1, false),  // level screens
        R(GameplayManager::OnLevelEnded, 2, true),     // ball, visuals
        R(GameplayManager::OnLevelEndedCurrency, 1, true),
        R(Collectable::OnCollectableCollected, 2, true),  // gameplay manager, coin counter
        R(Debris::OnCollected, 1, false),
        R(Pipe::OnPipeActivation, 2, false),  // ball, gameplay manager
        R(Pipe::OnPipeDeactivation, 2, false),
        R(JellyMachineTube::OnStartMovement, 2, false),  // visuals, gameplay manager
        R(JellyMachineTube::OnEndMovement, 2, false),
        R(HatchTransition::OnStartHatchTransition, 2, false),
        R(HatchTransition::OnEndHatchTransition, 2, false),
        R(WallHoleTransition::OnStartHoleTransition, 1, false),  // visuals
        R(WallHoleTransition::OnEndHoleTransition, 1, false),
        R(JellyBalloon::OnIncorrectShape, 1, false),
        R(JellyBalloon::OnExitBalloonArea, 1, false),
        R(CanvasManager::OnStartScreenClosed, 1, true),  // the ball
        R(Vantrel::SplashScreenController::OnSplashScreenStarted, 1, true),
        R(Vantrel::SplashScreenController::OnAllLogosShowed, 1, true),
    };
}

class EventCatalogue : public game_testing::GameFixture {
  public:
    void SetUp() override {
        GameFixture::SetUp();
        GameManager::ResetStaticsForTests();
        UseSceneFiles();
    }
    void TearDown() override {
        GameFixture::TearDown();
        GameManager::ResetStaticsForTests();
    }
};

}  // namespace

TEST_F(EventCatalogue, ShippedLevelHasItsListeners) {
    const std::vector<Row> rows = Catalogue();
    std::vector<size_t> before;
    for (const Row& r : rows) before.push_back(r.listeners());
    LoadNow("Splash");
    Frames(2);
    std::vector<size_t> splash;
    for (const Row& r : rows) splash.push_back(r.listeners());
    Seconds(4.5f);  // the logo, then Boot, then the first level
    ASSERT_EQ(ActiveSceneName(), "Level2");
    Frames(2);
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string n = rows[i].name;
        const bool splashEvent = n.rfind("SplashScreenController.", 0) == 0;
        const size_t now = splashEvent ? splash[i] : rows[i].listeners();
        EXPECT_GE(now - std::min(now, before[i]), rows[i].heardBy) << n;
    }
}

TEST_F(EventCatalogue, AutoplayRaisesWhatPlayRaises) {
    const fs::path dir = fs::temp_directory_path() / ("gloopa_catalogue_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string cmd =
        std::string(GLOOPA_BINARY_DIR) + "/app/gloopa --headless --autoplay --levels 3 --max-seconds 120 " +
        "--data-dir " + dir.string() + " --trace " + (dir / "trace.jsonl").string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::set<std::string> seen;
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object()) seen.insert(j["event"].get<std::string>());
    }
    fs::remove_all(dir);
    for (const Row& r : Catalogue()) {
        if (r.raisedInPlay) {
            EXPECT_TRUE(seen.count(r.name)) << r.name << " was never raised";
        }
    }
}
