#pragma once
// Turns the game's milestones into analytics reports: it listens on the event
// bus (splash sequence, level progression, both chapter flows, the level end,
// the win screen) and sends one report per milestone through AnalyticsManager,
// writing a "KPIs: " line first when logKpis is on. It keeps its object alive
// across scene loads; it has no guard against a second copy, so it belongs in
// a scene that loads once per run (the splash scene).
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/subscription.h"

namespace Wobbla {

class AnalyticsLogs : public platform::Component {
  public:
    /// Also write each milestone to the log.
    bool logKpis = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Milestone handlers (public so the bus and tests can reach them).
    void SplashScreenInitialization();
    void LoadingFirstGameScene();
    void GameManagerInitialization();
    /// `fakeLevel` is the integer the level-progression manager announces.
    void LevelLoaded(std::string levelScene, int fakeLevel);
    void LevelStarted();
    void LevelFinished();
    /// The level end of a tower level: a completion of the main flow unless a
    /// chapter flow plays the level (its win reports it instead).
    void MainFlowLevelEnded();
    void TappedNext();
    /// A skin bought in the shop: the coins spent on it.
    void SkinBought(int price, std::string skinId);
    /// The daily gift taken: the coins it paid.
    void GiftClaimed(int streakDay, int coins);

    /// Number shown to the player for the level being played: the chapter
    /// flow's fake level, or the main flow's progress counter + 1.
    static int PlayedLevelNumber();

  private:
    void Kpi(const char* line) const;
    std::vector<platform::Subscription> subs_;
};

}  // namespace Wobbla
