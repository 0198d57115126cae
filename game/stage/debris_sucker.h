#pragma once
// A stage's debris collector. Each carried piece that reaches the intake is
// pulled into the suck target along a quadratic curve (through a point 4 units
// in front of the target), switched off, and added to the meter, whose fill
// then eases to the fraction taken in 0.3 s. Once the fill reaches
// pctToComplete the sucker activates like a button, so a door or a group can
// wait for it.
#include <vector>

#include "game/stage/instance_links.h"
#include "game/stage/triggers/stage_trigger.h"

namespace platform {
class Image;
}

namespace Gloopa {

class Debris;

class DebrisSucker : public StageTrigger {
  public:
    /// The pieces this sucker takes and counts.
    std::vector<platform::Ref<Debris>> stageDebris;
    /// The point the pieces are pulled into.
    platform::Ref<platform::Transform> suckTarget;
    /// Seconds the pull of one piece takes.
    float suckTime = 1.f;
    /// Meter fill (0..1) at which the sucker activates.
    float pctToComplete = 1.f;
    /// Shows the fraction taken as its fill.
    platform::Ref<platform::Image> meter;
    /// The pieces taken so far, in order of arrival.
    std::vector<platform::Ref<platform::Transform>> suckedDebris;

    /// Listener of each listed piece's OnSucked.
    void SuckDebris(platform::Transform* piece);

    void Awake() override;
    void OnDestroy() override { links_.Clear(); }

  private:
    platform::Routine SuckRoutine(platform::Ref<platform::Transform> piece);
    InstanceLinks links_;
};

}  // namespace Gloopa
