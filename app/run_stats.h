#pragma once
// Counts what a run did (levels won and lost) from the game's announcements and
// writes the closing JSON line of a headless run.
#include <string>

namespace platform {
class World;
}

namespace gloopa_app {

class RunStats {
public:
    RunStats();
    ~RunStats();
    RunStats(const RunStats&) = delete;
    RunStats& operator=(const RunStats&) = delete;

    int won() const { return won_; }
    int lost() const { return lost_; }
    /// {"won", "lost", "coins", "level", "frames", "game_seconds", "wall_ms", "errors"}
    std::string SummaryJson(platform::World& world, double wallMs) const;

private:
    void OnWin() { ++won_; }
    void OnDeath() { ++lost_; }
    int won_ = 0;
    int lost_ = 0;
};

}  // namespace gloopa_app
