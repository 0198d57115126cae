/*
 * Tallies a run from the game's static events and writes the totals as one JSON object. A win
 * raises won_ and opens a wait for its coins; the next balance change closes the wait and raises
 * settled_. LevelsDone reads both counts, so that a run does not end between a win and its credit.
 * SummaryJson joins the counters with the world's clock, the coin balance and the attempt log.
 */
#include "app/run_stats.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/progress/currency_manager.h"
#include "game/progress/game_manager.h"
#include "game/stage/collectable.h"
#include "game/stage/gameplay_manager.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/world.h"

namespace gloopa_app {

RunStats::RunStats() {
    subs_.push_back(Gloopa::GameplayManager::OnLevelEnded.Subscribe(this, [this] { OnWin(); }));
    subs_.push_back(Gloopa::GameplayManager::OnBallHitSpike.Subscribe(this, [this] { OnDeath(); }));
    subs_.push_back(
        Gloopa::CurrencyManager::OnCurrencyUpdate.Subscribe(this, [this](int, int) { OnBalance(); }));
    subs_.push_back(Gloopa::Collectable::OnCollectableCollected.Subscribe(
        this, [this](int value) { collected_ += value; }));
}

void RunStats::OnWin() {
    ++won_;
    // Keeps settled_ equal to won_, less one while a credit is awaited. Without it one uncredited
    // win would hold settled_ back for the rest of the run.
    if (waitingForCredit_) ++settled_;  // the previous win was never credited
    waitingForCredit_ = true;
    lastWinTime_ = platform::World::Current()->clock().time;
}

void RunStats::OnBalance() {
    // The victory sequence assigns the balance once, after the win.
    if (!waitingForCredit_) return;
    waitingForCredit_ = false;
    ++settled_;
}

// `now` must come from the same game clock as lastWinTime_. With levels = 2 and the second win at
// 30 s, the result is true at its credit, or from 40 s without one. A negative `levels` gives true
// at once, so callers must handle "no limit" themselves.
bool RunStats::LevelsDone(int levels, double now) const {
    if (settled_ >= levels) return true;
    return won_ >= levels && waitingForCredit_ && now - lastWinTime_ >= 10.0;
}

void RunStats::SetTimed(double from, long long frames, double ms) {
    timedFrom_ = from;
    timedFrames_ = frames;
    timedMs_ = ms;
}

std::string RunStats::SummaryJson(platform::World& world, double wallMs) const {
    // The balance lives in the level's manager while a level is loaded, and in
    // the store otherwise.
    const bool hasManager = world.FindObjectOfType<Gloopa::CurrencyManager>(true) != nullptr;
    const int coins = hasManager ? Gloopa::CurrencyManager::Currency()
                                 : world.prefs().GetInt(Gloopa::CurrencyManager::kKey, 0);
    nlohmann::ordered_json j;
    j["won"] = won_;
    j["lost"] = lost_;
    j["coins"] = coins;
    j["level"] = Gloopa::GameManager::CurrentLevel;
    j["collected"] = collected_;
    j["frames"] = world.clock().frameCount;
    j["game_seconds"] = std::round(world.clock().time * 1000.0) / 1000.0;
    j["wall_ms"] = std::round(wallMs * 10.0) / 10.0;
    j["errors"] = platform::Log::ErrorCount();
    // timedFrom_ stays -1 until SetTimed is called, which leaves the block out of untimed runs.
    if (timedFrom_ >= 0) {
        j["timed"] = {
            {"from", timedFrom_},
            {"frames", timedFrames_},
            {"ms", std::round(timedMs_ * 1000.0) / 1000.0},
            {"ms_per_frame", timedFrames_ > 0 ? timedMs_ / static_cast<double>(timedFrames_) : 0.0}};
    }
    if (timedFrom_ >= 0 && !loadsMs_.empty()) {  // wall times: only where timing is asked for
        nlohmann::ordered_json loads = nlohmann::ordered_json::array();
        for (double ms : loadsMs_) loads.push_back(std::round(ms * 1000.0) / 1000.0);
        j["loads_ms"] = loads;
    }
    const nlohmann::ordered_json attempts = attempts_.ToJson(world.clock().time);
    // The attempt log's entries are merged into the top level last, so one with a key used above
    // would replace that value.
    for (auto it = attempts.begin(); it != attempts.end(); ++it) j[it.key()] = it.value();
    return j.dump();
}

}  // namespace gloopa_app
