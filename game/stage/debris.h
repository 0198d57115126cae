#pragma once
// A debris piece lying on a stage. The ball picks it up by touching it (the
// ball's visuals then carry it on the ball's surface); a carried piece that
// touches a stage's intake (a collider tagged "Debris") is handed to the
// sucker that counts it. Lying → carried → sucked, never back.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa {

class Debris : public platform::Component {
  public:
    /// A piece has been picked up by the ball; the piece's transform.
    static inline platform::Event<platform::Transform*> OnCollected{"Debris.OnCollected"};
    /// This piece has reached an intake; its transform.
    platform::Event<platform::Transform*> OnSucked;

    bool collected = false;
    bool sucked = false;

    void OnTriggerEnter(platform::Component* other) override;
};

}  // namespace Gloopa
