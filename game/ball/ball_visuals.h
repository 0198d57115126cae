#pragma once
// The looks of one shape of the ball. Every shape visual listens to the same
// ball, transport and level events and drives its own animator, so the
// visible one is always in step: squash on bounces, stretch with the vertical
// speed, lean with the swerve, death colours and effect on a spike, the win
// jump, the passage poses of hatches, wall holes and machine tubes. Debris the
// ball collects is carried to this visual's surface.
#include <vector>

#include "game/ball/jelly_shape_type.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/subscription.h"

namespace platform {
class Animator;
class ParticleSystem;
class Rigidbody;
class SkinnedMeshRenderer;
}  // namespace platform

namespace Gloopa {

class BallVisuals : public platform::Component {
  public:
    BallVisuals();

    /// Distance from the centre at which collected debris settles.
    float radius = 0.55f;
    /// Seconds (scaled) that debris takes to reach the surface.
    float collectTime = 0.3f;
    /// Played where the ball dies (detached from the ball first).
    platform::Ref<platform::ParticleSystem> deathFX;
    platform::Color mainColorWhenDead{0.35f, 0.35f, 0.4f, 1};
    platform::Color shadowColorWhenDead{0.15f, 0.15f, 0.2f, 1};
    platform::Color rimColorWhenDead{0.6f, 0.6f, 0.65f, 1};
    /// First skinned mesh renderer on this object or below (found on creation).
    platform::Ref<platform::SkinnedMeshRenderer> renderer;
    platform::Ref<platform::SceneObject> face;
    platform::Ref<platform::SceneObject> trail;
    JellyShapeType shapeType = JellyShapeType::Sphere;
    /// Parameter handles, hashed once at construction.
    int downSpeedAnimId = 0;
    int sideSpeedAnimId = 0;
    /// The animator on this object (found on creation).
    platform::Ref<platform::Animator> anim;
    /// The body of BallMovement::Instance (found on creation).
    platform::Ref<platform::Rigidbody> ballRB;

    /// The exit-tube animation has ended.
    static inline platform::Event<> OnEndedExitTube{"BallVisuals.OnEndedExitTube"};

    /// Shows or hides this shape: renderer, face and trail together.
    void SetActive(bool value);
    /// Called by the authored exit-tube animation when it ends.
    void EndedExitTubeAnim();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Event handlers (public so tests and animation events can reach them).
    void BallDeath(platform::Vec3 position);
    void BallBounce(platform::Vec3 position);
    void BallLanding(float speed, platform::Vec3 position);
    void BallReset();
    void SetSidespeedStrength(float speed);
    void ExitCushion();
    void SetStagePassedVisual();
    void SetEndStagePassedVisual();
    void SetIncorrectFace();
    void SetNormalFace();
    void SetSuctionVisual();
    void SetEndSuctionVisual();
    void SetWinVisual();
    void SetHoleVisual();
    void SetEndHoleVisual();
    void AttachObject(platform::Transform* obj);

  private:
    platform::Routine ExitTubeRoutine();
    platform::Routine MoveToSurface(platform::Ref<platform::Transform> obj);
    void Subscribe();
    std::vector<platform::Subscription> subs_;
};

}  // namespace Gloopa
