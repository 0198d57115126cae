#pragma once
// A platform made of pieces (its direct children, each with a kinematic body).
// After `hitsToFall` bounces of the ball it gives way: its collider goes off so
// the ball drops through, and the pieces fall one after another over
// `timeToFall`, nearest to the last hit first and fastest, each a little
// slower than the one before. Fallen pieces gather under one shared
// "FallenPieces" object and are switched off 1.5 s after the last one went.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa {

class FloorBreakable : public platform::Component {
  public:
    /// Hits still needed; counts down.
    int hitsToFall = 1;
    /// Seconds over which all pieces are released.
    float timeToFall = 0.2f;
    /// Downward speed of the first piece (units per second).
    float initialFallSpeed = 30.f;
    bool isBroken = false;
    /// The floor's direct children, in child order (sorted by distance at the break).
    std::vector<platform::Ref<platform::Transform>> pieces;

    /// The shared object that receives every fallen piece.
    static platform::Transform* FallenPiecesObj() { return fallenPiecesObj.Get(); }
    /// The last breaking hit, in the broken floor's local coordinates.
    static platform::Vec3 HitPosition() { return hitPosition; }

    /// A floor gives way (raised once per floor, as its pieces start to fall).
    static inline platform::Event<> OnFloorBroken{"FloorBreakable.OnFloorBroken"};

    void Awake() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

  private:
    platform::Routine BreakRoutine();
    static inline platform::Ref<platform::Transform> fallenPiecesObj;
    static inline platform::Vec3 hitPosition{0};
};

}  // namespace Gloopa
