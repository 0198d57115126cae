// Sensor volumes sleep while nothing comes near them. Played by the bot through
// shipped levels with every element and transport, a probe that is asleep at
// any FixedUpdate turn must have nothing of its mask inside: a plain query of
// its volume finds nothing, so sleeping never hides a report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "game/shipped_scenes_fixture.h"
#include "game/stage/collision_with_layer.h"
#include "game/stage/gameplay_manager.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace {

using Wobbla::CollisionWithLayer;

/// Runs first in every physics pass and checks every sleeping probe.
struct SleeperWitness : platform::Component {
    std::vector<std::string>* failures = nullptr;
    long long asleepSeen = 0;
    int passes = 0;
    void FixedUpdate() override {
        ++passes;
        for (CollisionWithLayer* p : world()->FindObjectsOfType<CollisionWithLayer>()) {
            if (!world()->FixedUpdateAsleep(p) || (p->triggerOnce && p->collided)) continue;
            ++asleepSeen;
            const std::vector<platform::Collider*> inside =
                p->colliderType == CollisionWithLayer::ColliderType::Sphere
                    ? platform::Physics::OverlapSphere(p->collisionPoint, p->sphereRadius,
                                                       p->collideAgainstLayer)
                    : platform::Physics::OverlapBox(p->collisionPoint, p->boxSize * 0.5f,
                                                    p->transform()->rotation(), p->collideAgainstLayer);
            if (!inside.empty() && failures->size() < 10)
                failures->push_back(p->transform()->Path() + " asleep with '" + inside.front()->name() +
                                    "' inside, pass " + std::to_string(passes));
        }
    }
};

using SleepingSensors = game_testing::ShippedScenesFixture;

TEST_F(SleepingSensors, AnAsleepProbeHasNothingInside) {
    // Cushions and fire pipes, then every element and transport level.
    const std::vector<std::string> levels = {"Level3",  "Level6",  "Level7",  "Level8",  "Level9",
                                             "Level10", "Level11", "Level12", "Level13", "Level14",
                                             "Level15", "Level16", "Level17", "Level18"};
    std::vector<std::string> failures;
    platform::SceneObject* holder = world->CreateObject("SleeperWitness");
    world->DontDestroyOnLoad(holder);
    auto* witness = holder->AddComponent<SleeperWitness>();
    witness->failures = &failures;
    gloopa_app::AutoplayBot bot(*world);
    for (const std::string& level : levels) {
        LoadNow(level);
        const long long before = witness->asleepSeen;
        for (int frame = 0; frame < 90 * 60 && !Gloopa::GameplayManager::LevelEnded(); ++frame) {
            bot.BeforeFrame();
            Frames(1);
        }
        EXPECT_TRUE(Gloopa::GameplayManager::LevelEnded()) << level << " is won";
        EXPECT_GT(witness->asleepSeen, before) << level << ": probes do fall asleep";
    }
    EXPECT_EQ(failures, std::vector<std::string>{});
}

}  // namespace
