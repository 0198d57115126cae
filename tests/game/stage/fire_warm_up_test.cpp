// The shipped fire pipe warns before it lights: embers for the last 0.9 s of
// each dark spell, none while the flame burns.
#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/stage/hazards/fire_pipe.h"
#include "platform/assets/asset_database.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

using namespace platform;

namespace {
using FirePipeCue = game_testing::GameFixture;
}

TEST_F(FirePipeCue, WarmUpShowsJustBeforeTheFlameAndNeverWithIt) {
    LoadNow("Test");
    world->BeginBuild();
    std::string error;
    SceneObject* pipe = assets().InstantiateTemplate(*world, "pickups/fire_pipe", nullptr, &error);
    ASSERT_NE(pipe, nullptr) << error;
    world->EndBuild();
    auto* fp = pipe->GetComponent<Gloopa::FirePipe>();
    SceneObject* fire = pipe->transform()->Find("Pipe/Fire")->gameObject();
    SceneObject* warm = pipe->transform()->Find("Pipe/WarmUp")->gameObject();
    ASSERT_EQ(fp->timeToActivate, 3.f);
    const bool startsLit = fire->activeSelf();
    const float t0 = Time::time();
    // Seconds from load, and whether the flame and the warm-up are showing.
    struct Sample {
        float t;
        bool lit, warm;
    };
    const bool a = startsLit, b = !startsLit;
    const Sample timeline[] = {{0.5f, a, false}, {1.9f, a, false}, {2.3f, a, b},
                               {2.95f, a, b},    {3.2f, b, false}, {4.9f, b, false},
                               {5.3f, b, a},     {5.95f, b, a},    {6.2f, a, false}};
    for (const Sample& s : timeline) {
        while (Time::time() - t0 < s.t) Frames(1);
        SCOPED_TRACE("t = " + std::to_string(s.t));
        EXPECT_EQ(fire->activeSelf(), s.lit);
        EXPECT_EQ(warm->activeSelf(), s.warm);
    }
}
