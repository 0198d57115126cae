// Breakable floors, through the shipped breakable floor template and level.
#include "game/stage/floor_breakable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/level_scene_lookup.h"
#include "game/progress/game_manager.h"
#include "platform/assets/project_settings.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

using namespace platform;
using namespace Gloopa;

namespace {

using game_testing::SceneOfLevel;

// The fixture breaks floors by handing them made-up collisions, so hit count, hitter and contact
// point are exact. MakeFloor instantiates the shipped template with a chosen hit count, and Hit
// builds the contact passed to OnCollisionEnter. The tests then follow the floor through its
// break, the timed release of its pieces and their switching off. The last test instead loads a
// shipped level, to check the object that fallen pieces are gathered under.
struct FloorWorld : game_testing::GameFixture {
    SceneObject* player = nullptr;
    SceneObject* rock = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        player = world->CreateObject("Ball");
        player->SetTag("Player");
        rock = world->CreateObject("Rock");
    }
    void TearDown() override {
        GameFixture::TearDown();
        // The game manager keeps static state that would outlive this test's world, so it is reset
        // for the next test.
        GameManager::ResetStaticsForTests();
    }
    FloorBreakable* MakeFloor(int hits) {
        std::string error;
        world->BeginBuild();
        SceneObject* o = assets().InstantiateTemplate(*world, "elements/breakable_floor", nullptr, &error);
        // A fatal assertion cannot be used in a function that returns a value, so a failed load is
        // recorded here and null is returned; callers assert on the pointer.
        EXPECT_NE(o, nullptr) << error;
        auto* f = o ? o->GetComponentInChildren<FloorBreakable>() : nullptr;
        // Set before the build ends, so the floor wakes with this count and not the template's.
        if (f) f->hitsToFall = hits;
        world->EndBuild();
        return f;
    }
    // The point is in world coordinates; a caller with a floor-local point converts it first.
    static Collision Hit(SceneObject* by, Vec3 point) {
        Collision c;
        c.gameObject.Reset(by);
        c.collider.Reset(by->transform());
        c.contacts.push_back({point, Vec3(0, -1, 0), 0});
        return c;
    }
};

}  // namespace

TEST_F(FloorWorld, BreaksOnTheHitThatUsesUpItsCountAndOnlyPlayerHitsCount) {
    struct Case {
        int hits;
        int breakingHit;  // 1-based player hit
    };
    // A count of 0 or below behaves like 1: the first player hit breaks the floor. With 3, hits
    // one and two leave it whole and the third breaks it.
    for (Case c : {Case{1, 1}, Case{0, 1}, Case{-3, 1}, Case{3, 3}}) {
        FloorBreakable* f = MakeFloor(c.hits);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->pieces.size(), 12u) << "every direct child is a piece";
        // The rock strikes first, so if its hit were counted, the floor with 1 would break here
        // and the one with 3 would break a player hit too early.
        f->OnCollisionEnter(Hit(rock, f->transform()->position()));
        EXPECT_FALSE(f->isBroken);
        for (int hit = 1; hit <= 4; ++hit) {
            f->OnCollisionEnter(Hit(player, f->transform()->position()));
            EXPECT_EQ(f->isBroken, hit >= c.breakingHit) << "hitsToFall " << c.hits << ", hit " << hit;
        }
        // The loop goes on to a fourth hit after every break; a second break would have started
        // another routine.
        EXPECT_EQ(f->RunningRoutineCount(), 1) << "hits after the break are ignored";
        EXPECT_FALSE(f->GetComponent<Collider>()->enabled()) << "the ball drops through";
        world->Destroy(f->transform()->root()->gameObject());
        Frames(1);
    }
}

TEST_F(FloorWorld, PiecesFallNearestFirstEachSlowerThanTheLastAndAreSwitchedOffTogether) {
    Physics::SetGravity(Vec3(0));  // keeps each piece at the speed it was given
    FloorBreakable* f = MakeFloor(1);
    ASSERT_NE(f, nullptr);
    Frames(1);
    // The hit lands on the corner piece.
    Transform* corner = f->transform()->GetChild(11);
    // The point is slightly off the corner piece's own position, but still nearest to that piece.
    const Vec3 hitLocal = corner->localPosition() + Vec3(0.1f, 0.25f, 0.1f);
    // Distances are recorded before the hit because released pieces change parent and move, after
    // which their local positions no longer describe the floor.
    std::map<const Transform*, float> distance;  // from the hit, before anything moved
    for (Transform* c : f->transform()->children()) distance[c] = glm::length(c->localPosition() - hitLocal);
    f->OnCollisionEnter(Hit(player, f->transform()->TransformPoint(hitLocal)));
    EXPECT_LT(glm::length(FloorBreakable::HitPosition() - hitLocal), 1e-4f)
        << "kept in the floor's coordinates";
    ASSERT_EQ(f->pieces.size(), 12u);
    EXPECT_EQ(f->pieces[0].Get(), corner);
    // The list must be sorted by rising distance; the small slack lets pieces at practically equal
    // distances come in either order.
    for (size_t i = 1; i < f->pieces.size(); ++i)
        EXPECT_LE(distance[f->pieces[i - 1].Get()], distance[f->pieces[i].Get()] + 1e-5f);

    // Twelve intervals take 0.2 s in total, so 0.25 s leaves 0.05 s to spare.
    Seconds(0.25f);  // every piece released (12 intervals of 0.2 / 12)
    // The step is 2.5, so the nearest piece falls at 30, the next at 27.5 and the twelfth at 2.5.
    // Without gravity these speeds are still unchanged when they are read.
    const float step = 30.f / 12.f;
    for (size_t i = 0; i < f->pieces.size(); ++i) {
        Transform* p = f->pieces[i].Get();
        EXPECT_EQ(p->parent(), FloorBreakable::FallenPiecesObj());
        EXPECT_NEAR(p->GetComponent<Rigidbody>()->velocity().y, -(30.f - step * static_cast<float>(i)), 1e-3f)
            << "piece " << i;
    }
    EXPECT_EQ(f->transform()->childCount(), 0);

    // At 1.55 s the last piece must still be on, which shows that the 1.5 s wait starts after the
    // releases and not at the hit. The switch-off is due at 0.2 + 1.5 = 1.7 s.
    Seconds(1.3f);  // 1.55 s after the hit
    EXPECT_TRUE(f->pieces.back()->gameObject()->activeSelf());
    Seconds(0.2f);  // 1.75 s: past 12 intervals and 1.5 s more
    for (auto& p : f->pieces) EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(FloorWorld, FloorsOfALevelShareOneFallenPiecesObjectAndAReloadMakesANewOne) {
    UseSceneFiles();
    ProjectSettings settings;
    ASSERT_TRUE(ProjectSettings::LoadFile(std::string(GLOOPA_SOURCE_DIR) + "/assets/settings.json",
                                          "settings.json", settings)
                    .ok());
    world->SetBuildList(settings.buildList);
    const std::string scene = SceneOfLevel("levels/breakable");
    ASSERT_FALSE(scene.empty()) << "a level scene places the breakable floors level";
    Transform* first = nullptr;
    for (int load = 0; load < 2; ++load) {
        LoadNow(scene);
        Frames(1);
        const std::vector<FloorBreakable*> floors = world->FindObjectsOfType<FloorBreakable>();
        // Sharing can only be shown with at least two floors in the level.
        ASSERT_GE(floors.size(), 2u);
        Transform* shared = FloorBreakable::FallenPiecesObj();
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(shared->gameObject()->name(), "FallenPieces");
        EXPECT_EQ(shared->parent(), nullptr) << "at the root of the scene";
        EXPECT_EQ(shared->gameObject()->scene(), floors[0]->gameObject()->scene());
        // Counts root objects by name, each match adding 1; a floor that made its own container
        // would raise the count to 2.
        int named = 0;
        for (SceneObject* o : world->ActiveScene()->GetRootGameObjects())
            named += o->name() == "FallenPieces";
        EXPECT_EQ(named, 1);
        if (load == 0)
            first = shared;
        else
            EXPECT_NE(shared, first) << "the reloaded level has its own";
    }
}
