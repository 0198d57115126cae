#pragma once
// What each attempt at a level came to, for the level report: a win or a
// death (and what killed the ball), its length from the start of play, the
// coins picked up; and the longest time the ball spent on one stage.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/subscription.h"

namespace platform {
class SceneObject;
}
namespace Gloopa {
class Stage;
}

namespace gloopa_app {

class AttemptLog {
  public:
    AttemptLog();
    AttemptLog(const AttemptLog&) = delete;
    AttemptLog& operator=(const AttemptLog&) = delete;

    struct Attempt {
        bool won = false;
        std::string cause;  // what killed the ball ("Spikes", "FirePipe", ...)
        double seconds = 0;
        int coins = 0;
    };
    const std::vector<Attempt>& attempts() const { return attempts_; }
    /// {"attempts": [...], "longest_stage": {"name", "seconds"}} at game time `now`.
    nlohmann::ordered_json ToJson(double now) const;
    /// Name of the hazard a spike-tagged collider belongs to: the object right
    /// under its stage (or level), without trailing digits.
    static std::string HazardName(const platform::SceneObject* hit);

  private:
    void OnPlay();
    void OnHit(platform::Vec3 at);
    void OnDeath();
    void OnWin();
    void OnStageStarted(Gloopa::Stage* s);
    void OnStageEnded(Gloopa::Stage* s);
    static double Now();

    std::vector<Attempt> attempts_;
    double attemptStart_ = 0;
    int coins_ = 0;
    std::string cause_;
    std::string stageName_;
    double stageStart_ = -1;
    std::string longestName_;
    double longestSeconds_ = 0;
    std::vector<platform::Subscription> subs_;
};

}  // namespace gloopa_app
