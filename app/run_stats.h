#pragma once
// Counts what a run did (levels won and lost) from the game's announcements and
// writes the closing JSON line of a headless run.
#include <string>
#include <vector>

#include "app/attempt_log.h"
#include "platform/core/subscription.h"

namespace platform {
class World;
}

namespace gloopa_app {

class RunStats {
  public:
    RunStats();
    RunStats(const RunStats&) = delete;
    RunStats& operator=(const RunStats&) = delete;

    int won() const { return won_; }
    int lost() const { return lost_; }
    /// Wins whose victory sequence has credited the level's coins.
    int settledWins() const { return settled_; }
    /// True once `levels` wins are in and the last one's coins are credited
    /// (or, with no level screens to credit them, 10 s after that win).
    bool LevelsDone(int levels, double now) const;
    /// Sum of the coins picked up during the run.
    int collected() const { return collected_; }
    /// {"won", "lost", "coins", "level", "frames", "game_seconds", "wall_ms", "errors"}
    std::string SummaryJson(platform::World& world, double wallMs) const;
    /// Frames timed since --time-from was reached, and their wall time.
    void SetTimed(double from, long long frames, double ms);
    /// Wall time of a scene load in a headless run (its frame and the next);
    /// the JSON line lists them as "loads_ms" in runs timed with --time-from.
    void AddLoad(double ms) { loadsMs_.push_back(ms); }

  private:
    void OnWin();
    void OnDeath() { ++lost_; }
    void OnBalance();
    int won_ = 0;
    int lost_ = 0;
    int settled_ = 0;
    int collected_ = 0;
    bool waitingForCredit_ = false;
    double lastWinTime_ = 0;
    std::vector<platform::Subscription> subs_;  // left when the stats go
    AttemptLog attempts_;
    double timedFrom_ = -1, timedMs_ = 0;
    long long timedFrames_ = 0;
    std::vector<double> loadsMs_;
};

}  // namespace gloopa_app
