#pragma once
// The player's jelly ball: a rigid body under world gravity that bounces by
// itself (each platform contact sets the take-off speed that peaks maxHeight
// above the bounce point) and swerves sideways, along its own right direction,
// with horizontal drags. Spikes freeze it, cushions cancel the bounce, stage
// and level events switch steering, and transports take it out of physics and
// give it back. Everything that happens to the ball is announced on the bus.
#include <vector>

#include "game/ball/jelly_shape_type.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/subscription.h"
#include "platform/core/transform.h"

namespace platform {
class Rigidbody;
}

namespace Gloopa {

class JellyShaper;
class Stage;

class BallMovement : public platform::Component {
  public:
    // --- Bus ---------------------------------------------------------------
    /// First upward-facing contact after a stage started.
    static inline platform::Event<> OnBallFirstBounce{"BallMovement.OnBallFirstBounce"};
    /// The ball touched a spike; the ball's position.
    static inline platform::Event<platform::Vec3> OnBallHitSpike{"BallMovement.OnBallHitSpike"};
    /// The ball touched a cushion.
    static inline platform::Event<> OnBallHitCushion{"BallMovement.OnBallHitCushion"};
    /// The ball bounced off a platform; the ball's position.
    static inline platform::Event<platform::Vec3> OnBallBounce{"BallMovement.OnBallBounce"};
    /// Upward-facing contact with a solid non-platform surface: vertical speed
    /// before it (negative when falling), the ball's position.
    static inline platform::Event<float, platform::Vec3> OnBallLanding{"BallMovement.OnBallLanding"};
    /// Signed lateral speed of the frame; 0 when the lateral movement stops.
    static inline platform::Event<float> OnBallMove{"BallMovement.OnBallMove"};
    /// Steering was switched off.
    static inline platform::Event<> OnBallReset{"BallMovement.OnBallReset"};
    /// Declared for listeners; never raised.
    static inline platform::Event<> OnStartMovingPipe{"BallMovement.OnStartMovingPipe"};
    /// Declared for listeners; never raised.
    static inline platform::Event<> OnEndMovingPipeOnHeight{"BallMovement.OnEndMovingPipeOnHeight"};
    /// The ball left contact with a cushion.
    static inline platform::Event<> OnBallExitCushion{"BallMovement.OnBallExitCushion"};

    // --- Authored ------------------------------------------------------------
    float maxHeight = 5.5f;
    float gravity = 9.8f;
    float inputSensibility = 350.f;
    bool inputKeepSwerving = true;
    float maxRotationSpeed = 15.f;
    bool invertInputAxis = true;
    platform::Ref<JellyShaper> jellyShaper;

    // --- State -----------------------------------------------------------------
    platform::Ref<platform::Transform> visiblePart;
    bool inputActive = false;
    bool movingThroughPipes = false;
    bool isIntroPlayed = false;
    platform::Ref<platform::Rigidbody> rb;
    float jumpStartSpeed = 0.f;
    bool sendFirstBounce = false;
    platform::Vec3 lastMousePosition{0};
    float lastVerticalSpeed = 0.f;
    /// Direction of the last real swerve (+1 or -1; 0 before any): a finger
    /// held still keeps it.
    float side = 0.f;
    float inputDelta = 0.f;

    /// Frame length the drag speed is measured against (the feel at 60 fps).
    static constexpr float kReferenceFrame = 1.f / 60.f;

    // --- Static access -------------------------------------------------------
    /// The ball of the loaded level: the last created one while alive, else the
    /// first BallMovement found among the loaded scenes (null when none).
    static BallMovement* Instance();
    static float InputSensibility();
    static void SetInputSensibility(float v);
    static float MaxRotationSpeed();
    static void SetMaxRotationSpeed(float v);
    static bool InputKeepSwerving();
    static void SetInputKeepSwerving(bool v);
    static float Side();

    // --- Operations ------------------------------------------------------------
    JellyShaper* GetJellyShaper() const;
    platform::Transform* VisiblePart() const { return visiblePart.Get(); }
    bool MovingThroughPipes() const { return movingThroughPipes; }
    void SetMovingThroughPipesFlag(bool v) { movingThroughPipes = v; }

    /// Detaches the visible part, then hands the ball over to a script.
    void SetMovingThroughPipes();
    /// Detaches the visible part from the ball, keeping its world pose.
    void UnparentVisiblePart();
    /// Hands the ball over to a script: no collisions, no gravity, no steering.
    void Deactivate();
    /// Gives the ball back to physics and switches steering on.
    void EndMovingThroughPipes();
    void ActivateRigidbody();
    /// Re-attaches the visible part and shows (or hides) the current shape's visual.
    void ParentVisual(bool isActive, JellyShapeType shapeType);
    /// Switches steering on, unless the level has ended.
    void ActivateInput();
    /// Switches steering off.
    void DeactivateInput();
    void DeactivateInputOnStage(Stage* stage);
    /// Arms the first-bounce flag for a stage that has just started.
    void SetupForFirstBounce(Stage* stage);
    /// Vertical velocity ← jumpStartSpeed, horizontal kept.
    void Jump();
    /// What a spike does to the ball: it freezes where it is and the death is
    /// announced (OnBallHitSpike with its position).
    void HitSpike();
    /// Re-derives the world gravity and the take-off speed from the fields.
    void ApplyValues();

    // --- Lifecycle ---------------------------------------------------------------
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnCollisionExit(const platform::Collision& collision) override;

  private:
    /// The steering finger this frame: pressed, held or lifted, and where.
    struct Pointer {
        bool down = false, held = false, up = false;
        platform::Vec3 position{0};
    };
    /// Follows the finger that started the drag, by its id, until it lifts;
    /// other fingers neither steer nor hold the ball back. Without fingers
    /// the primary mouse button steers.
    Pointer ReadPointer();
    void OnStartScreenClosed();
    void ResetLateralVelocity();
    platform::Vec3 PointerPosition() const;
    int steeringFinger_ = -1;
    platform::Vec3 pointerPosition_{0};
    static inline platform::Ref<BallMovement> instance;
    std::vector<platform::Subscription> subs_;
};

}  // namespace Gloopa
