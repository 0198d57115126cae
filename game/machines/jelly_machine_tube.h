#pragma once
// One tube of a jelly machine. Its mouth (a JellyMachineTubeEnter trigger)
// accepts the ball only in the enter shape; the tube then takes the ball out
// of free play, moves it to the exit a tenth of a second later, asks for the
// exit shape and hands the ball to its visuals, whose exit animation gives
// physics and input back. A suction effect at the mouth shows while the ball
// has the enter shape.
#include <vector>

#include "game/ball/jelly_shape_changer.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/subscription.h"

namespace platform {
class ParticleSystem;
}

namespace Gloopa {

class BallMovement;

class JellyMachineTube : public JellyShapeChanger {
  public:
    /// One end of a tube.
    struct TubeConfiguration {
        float angle = 0.f;   // turn about the vertical axis, degrees
        float height = 0.f;  // local height of the tube end
        JellyShapeType shape = JellyShapeType::Sphere;
    };
    /// The model of one end for one shape.
    struct SceneObjectPerShape {
        JellyShapeType shape = JellyShapeType::Sphere;
        platform::Ref<platform::SceneObject> tube;
    };

    /// A tube has taken the ball.
    static inline platform::Event<> OnStartMovement{"JellyMachineTube.OnStartMovement"};
    /// The ball has left a tube.
    static inline platform::Event<> OnEndMovement{"JellyMachineTube.OnEndMovement"};

    platform::Vec3 offset{0.01f, 0.8f, 10.5f};
    platform::Ref<platform::ParticleSystem> suctionParticle;
    TubeConfiguration enterTubeConfiguration;
    TubeConfiguration exitTubeConfiguration;
    platform::Ref<platform::Transform> customExit;
    /// Where the ball comes out: customExit, else the child "Exit" of the tube's grandparent.
    platform::Ref<platform::Transform> exit;
    platform::Ref<platform::SceneObject> enterTube;
    platform::Ref<platform::SceneObject> exitTube;
    std::vector<SceneObjectPerShape> enterTubes;
    std::vector<SceneObjectPerShape> exitTubes;
    bool autoAngle = false;

    JellyShapeType EnterShape() const { return enterTubeConfiguration.shape; }

    /// Starts the passage of `ball`, from `target` (the mouth) to the exit.
    void Enter(BallMovement* ball, platform::Vec3 target);
    /// Edit time: places and turns the two ends from their configurations
    /// (when autoAngle) and shows each end's model for its shape.
    void UpdateConfiguration();
    /// Edit time, after the tube's own values changed: the exit tube's first child takes `offset`.
    void ApplyOffset();

    void Awake() override;
    void Start() override;

  private:
    platform::Routine MoveJelly(platform::Ref<BallMovement> ball, platform::Vec3 target);
    void UpdateTubeVFX(JellyShapeType shapeType);
    platform::Subscription shapeSub_;
};

}  // namespace Gloopa

GLOOPA_RECORD_DECL(Gloopa::JellyMachineTube::TubeConfiguration)
GLOOPA_RECORD_DECL(Gloopa::JellyMachineTube::SceneObjectPerShape)
