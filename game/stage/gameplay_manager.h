#pragma once
// The per-level play manager: tracks the current stage, holds the camera pivot
// at the bouncing stage's height (and hands it to its position constraint
// while the ball falls between stages), picks one of four views, switches
// passed stages off, adds up the level's coins, declares the win at the first
// bounce on the end stage and relays a spike death.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/subscription.h"

namespace platform {
class ConfigurableJoint;
class PositionConstraint;
}  // namespace platform

namespace Gloopa {

class Stage;

class GameplayManager : public platform::Component {
  public:
    /// The ball died on a spike.
    static inline platform::Event<> OnBallHitSpike{"GameplayManager.OnBallHitSpike"};
    /// The level is won.
    static inline platform::Event<> OnLevelEnded{"GameplayManager.OnLevelEnded"};
    /// The level is won; the coins collected in it.
    static inline platform::Event<int> OnLevelEndedCurrency{"GameplayManager.OnLevelEndedCurrency"};

    /// The four views, as the objects of their virtual cameras: a view is
    /// enabled when its object is active. Exactly one is active after a switch.
    platform::Ref<platform::SceneObject> lowCamera;
    platform::Ref<platform::SceneObject> secondFloorCamera;
    platform::Ref<platform::SceneObject> thirdFloorCamera;
    platform::Ref<platform::SceneObject> jellyMachineCamera;
    /// Ball heights above the current stage from which the upper views take over.
    float secondFloorHeight = 3.f;
    float thirdFloorHeight = 6.f;
    /// Seconds between passing a stage and switching it off.
    float timeToDisableAfterPassing = 0.5f;

    platform::Ref<platform::Transform> pivot;
    platform::Ref<Stage> currentStage;
    bool diedInSpike = false;
    int levelCurrencyCollected = 0;
    bool jointFollowBall = false;
    /// While the ball is in a pipe the pivot turns after it round the tower,
    /// closing this fraction of the gap per second.
    float pivotTurnRate = 6.f;
    bool levelEnded = false;
    platform::Ref<platform::ConfigurableJoint> pivotJoint;

    static GameplayManager* Instance() { return instance.Get(); }
    static bool LevelEnded();
    static Stage* CurrentStage();
    /// Switches the pivot joint's automatic anchor configuration.
    static void SetConfigurableJointActive(bool active);
    /// Turns the pivot about the vertical so its forward points from the ball to the pivot.
    static void MainPivotLookToPlayer();
    /// Turns the ball to face the pivot horizontally.
    static void PlayerLookToPivot();

    // Handlers (public for tests and inspector calls).
    void SaveCurrentStage(Stage* stage);
    void StagePassed(Stage* stage);
    void MovePivotToStage();
    /// The level is won (once): OnLevelEnded, then OnLevelEndedCurrency with
    /// the coins collected. The first bounce on the end stage calls it.
    void EndLevel();
    void BallHitSpike(platform::Vec3 position);
    void ChangeCameraAngleOnBounce(platform::Vec3 position);
    void ChangeCameraAngleOnLanding(float speed, platform::Vec3 position);
    void AddCollectableCurrency(int value);
    void PipeActivated();
    void PipeDeactivated();
    void ChangeToJellyMachineCamera();
    void ExitJellyMachineCamera();
    void ChangeToLowCamera();
    void ChangeToSecondFloorCamera();
    void ChangeToThirdFloorCamera();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void SwitchTo(const platform::Ref<platform::SceneObject>& view);
    platform::PositionConstraint* PivotConstraint() const;
    static inline platform::Ref<GameplayManager> instance;
    std::vector<platform::Subscription> subs_;
};

}  // namespace Gloopa
