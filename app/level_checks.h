#pragma once
// Static checks of a level scene for the level report: where its coins sit
// against where the ball can ever be.
#include <string>
#include <vector>

#include "app/options.h"

namespace gloopa_app {

struct CoinCheck {
    int coins = 0;
    int reachable = 0;
    std::vector<std::string> problems;  // one line per coin no route reaches
    std::string error;                  // the scene did not load
};

/// Loads each scene in turn into one headless world and checks its coins: a
/// coin is reachable when it lies on the ball's orbit around the tower, between
/// the end stage and the top bounce, and not inside a solid body.
std::vector<CoinCheck> CheckCoins(const Options& opts, const std::vector<std::string>& scenes);

}  // namespace gloopa_app
