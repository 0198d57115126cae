/*
 * Follows play through static game events and keeps the finished attempts and the longest stage
 * stay. Closing the start screen resets the attempt's clock, coins and cause; a hit notes the
 * cause, and a death or win appends the record. Stage events run a separate stopwatch, on which a
 * negative start means that no stage is being timed.
 */
#include "app/attempt_log.h"

#include <cctype>
#include <cmath>

#include "game/ball/ball_movement.h"
#include "game/interface/canvas_manager.h"
#include "game/stage/collectable.h"
#include "game/stage/gameplay_manager.h"
#include "game/stage/stage.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace gloopa_app {

namespace {
double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }
}  // namespace

AttemptLog::AttemptLog() {
    using namespace Gloopa;
    subs_.push_back(CanvasManager::OnStartScreenClosed.Subscribe(this, [this] { OnPlay(); }));
    // This event brings the position and sets the cause; GameplayManager's event of the same name
    // records the death. The hit must arrive first for the death to carry its cause.
    subs_.push_back(BallMovement::OnBallHitSpike.Subscribe(this, [this](platform::Vec3 p) { OnHit(p); }));
    subs_.push_back(GameplayManager::OnBallHitSpike.Subscribe(this, [this] { OnDeath(); }));
    subs_.push_back(GameplayManager::OnLevelEnded.Subscribe(this, [this] { OnWin(); }));
    subs_.push_back(Collectable::OnCollectableCollected.Subscribe(this, [this](int v) { coins_ += v; }));
    subs_.push_back(Stage::OnStageStarted.Subscribe(this, [this](Stage* s) { OnStageStarted(s); }));
    subs_.push_back(Stage::OnStageEnded.Subscribe(this, [this](Stage* s) { OnStageEnded(s); }));
}

double AttemptLog::Now() {
    platform::World* w = platform::World::Current();
    return w ? w->clock().time : 0.0;
}

void AttemptLog::OnPlay() {
    attemptStart_ = Now();
    coins_ = 0;
    cause_.clear();
    // Drops a stage timing left open earlier, so the next OnStageStarted begins a new one.
    stageStart_ = -1;
}

std::string AttemptLog::HazardName(const platform::SceneObject* hit) {
    const platform::Transform* t = hit ? hit->transform() : nullptr;
    // For Level/Stage3/FirePipe2/Tip the walk climbs from Tip to FirePipe2 and stops, because the
    // parent holds the Stage. With no stage above, it stops just below the root.
    while (t && t->parent()) {
        const platform::Transform* up = t->parent();
        if (up->gameObject()->GetComponent<Gloopa::Stage>() || !up->parent()) break;
        t = up;
    }
    // "FirePipe2" becomes "FirePipe"; the size test in the loop keeps an all-digit name from
    // ending up empty.
    std::string name = t ? t->gameObject()->name() : "unknown";
    while (name.size() > 1 && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
    return name;
}

void AttemptLog::OnHit(platform::Vec3 at) {
    cause_ = "unknown";
    // The first overlapping collider tagged "Spike" names the cause; with none in reach it stays
    // "unknown".
    for (platform::Collider* c : platform::Physics::OverlapSphere(at, 0.9f)) {
        if (!c->gameObject()->CompareTag("Spike")) continue;
        cause_ = HazardName(c->gameObject());
        break;
    }
}

void AttemptLog::OnDeath() {
    attempts_.push_back({false, cause_.empty() ? "unknown" : cause_, Now() - attemptStart_, coins_});
}

void AttemptLog::OnWin() { attempts_.push_back({true, "", Now() - attemptStart_, coins_}); }

void AttemptLog::OnStageStarted(Gloopa::Stage* s) {
    stageName_ = s ? s->gameObject()->name() : "";
    stageStart_ = Now();
}

void AttemptLog::OnStageEnded(Gloopa::Stage*) {
    // An end with no stage being timed, such as a repeated one, is ignored.
    if (stageStart_ < 0) return;
    const double d = Now() - stageStart_;
    if (d > longestSeconds_) {
        longestSeconds_ = d;
        longestName_ = stageName_;
    }
    stageStart_ = -1;
}

// `now` must come from the same clock as Now(), since stageStart_ is subtracted from it.
nlohmann::ordered_json AttemptLog::ToJson(double now) const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Attempt& a : attempts_) {
        nlohmann::ordered_json j;
        j["result"] = a.won ? "win" : "death";
        if (!a.won) j["cause"] = a.cause;
        j["seconds"] = Round3(a.seconds);
        j["coins"] = a.coins;
        list.push_back(j);
    }
    // A stage the ball is still on counts too: that is the one a stuck run never leaves.
    std::string name = longestName_;
    double seconds = longestSeconds_;
    // With a longest stay of 8 s and a stage begun at 20, `now` = 31 reports 11 s under the
    // current stage's name, while 25 keeps the 8 s.
    if (stageStart_ >= 0 && now - stageStart_ > seconds) {
        seconds = now - stageStart_;
        name = stageName_;
    }
    nlohmann::ordered_json out;
    out["attempts"] = list;
    out["longest_stage"] = {{"name", name}, {"seconds", Round3(seconds)}};
    return out;
}

}  // namespace gloopa_app
