/*
 * Loads scenes and instantiates templates from JSON files written to a temporary folder, then
 * checks the resulting object trees, component fields, references and wake-up counts. The fixture
 * writes the common files, and an AssetDatabase rooted in the same folder reads them, either
 * through the scene factory handed to a World or through a direct InstantiateTemplate call. The
 * test components keep static state that outlives a single test: SetUp zeroes the awake counter,
 * and the test that sets the lifecycle log pointer clears it again at its end.
 */
#include <gtest/gtest.h>

#include "asset_test_support.h"
#include "platform/assets/asset_database.h"
#include "platform/core/world.h"

using namespace platform;
using testing_support::CallLog;

namespace {

// The root's fields point at a descendant ("VisiblePart/Sphere") and at the root itself ("."), so
// one copy exercises both kinds of path. Sphere's table has two keys so that an override can name
// one and leave the other.
const char* kBallTemplate = R"({
  "name": "Ball", "tag": "Player", "layer": "Ball",
  "components": [{"type": "TestMover", "speed": 2, "label": "ball", "target": "VisiblePart/Sphere", "peer": "."}],
  "children": [{"name": "VisiblePart", "children": [
      {"name": "Sphere", "components": [{"type": "TestMover", "speed": 3, "tint": "#FF000080",
                                       "table": {"level": 2, "title": "sphere"}}]}]}]
})";

// The 10 degree pitch belongs to the template root; a ring has to add its own yaw without losing
// it.
const char* kTileTemplate = R"({"name": "Tile", "layer": "Stage", "rotation": [10, 0, 0],
  "components": [{"type": "TestMover", "label": "tile", "offset": [1, 2, 3]}]})";

// Override keys read "path:Type", with "." for the placed root. Paths written here count from the
// scene roots, even inside an override or an added child, hence "Player1/VisiblePart" for Extra
// where the template itself would say "VisiblePart". The ring leaves out slot 1 of 4, and the null
// in targets must survive as an empty entry.
const char* kGoodScene = R"({"objects": [
  {"name": "Pivot", "tag": "MainPivot", "children": [{"name": "Cameras", "children": [{"name": "Low"}]}]},
  {"template": "test/ball", "name": "Player1", "position": [0, 10, -4], "rotation": [0, 90, 0],
   "overrides": {".:TestMover": {"speed": 6},
                 "VisiblePart/Sphere:TestMover": {"target": "Pivot/Cameras/Low", "mode": "Fast",
                                                  "table": {"level": 5}}},
   "children": [{"name": "Extra",
                 "components": [{"type": "TestMover", "target": "Player1/VisiblePart", "enabled": false}]}]},
  {"name": "Stage", "position": [0, -5, 0], "children": [
     {"ring": {"template": "test/tile", "count": 4, "radius": 2, "startAngle": 0, "skip": [1], "y": 1,
               "namePrefix": "Tile"},
      "overrides": {".:TestMover": {"count": 7}}}]},
  {"name": "Watcher", "active": false,
   "components": [{"type": "TestMover", "peer": "Player1/VisiblePart/Sphere",
                   "targets": ["Stage/Tile0", "Stage/Tile3", null]}]}
]})";

class SceneLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        ApplyProjectSettings();
        // The path below templates/ without ".json" is the name used to refer to the template:
        // this one is "test/ball".
        folder.Write("templates/test/ball.json", kBallTemplate);
        folder.Write("templates/test/tile.json", kTileTemplate);
        folder.Write("scenes/Good.json", kGoodScene);
        // The counter is static, so wake-ups from an earlier test in the same process would
        // otherwise be added to this one's.
        TestMover::awakeCount = 0;
    }
    // Must stay declared before db: members are built in declaration order, and db is constructed
    // from folder.root().
    TempAssets folder;
    AssetDatabase db{folder.root()};
};

// Compares each axis with a tolerance, since rotated vectors come out of floating-point
// trigonometry and are rarely exact.
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(SceneLoad, TemplatesOverridesRingsAndReferences) {
    World world;
    world.SetBuildList({"Good"});
    world.SetSceneFactory(MakeSceneFactory(db));
    world.LoadScene("Good");
    // LoadScene only asks for the load; this carries it out at once, without running a frame.
    world.FlushSceneLoads();
    Scene* scene = world.GetSceneByName("Good");
    ASSERT_NE(scene, nullptr);

    // Placement: name, pose and root values replaced; template values kept.
    SceneObject* player = world.Find("Player1");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag(), "Player");
    EXPECT_EQ(player->layer(), 10);
    ExpectNear(player->transform()->localPosition(), Vec3(0, 10, -4));
    // A yaw of 90 degrees turns the unrotated forward, +Z, to +X.
    ExpectNear(player->transform()->forward(), Vec3(1, 0, 0));
    auto* ball = player->GetComponent<TestMover>();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->speed, 6.f) << "override";
    EXPECT_EQ(ball->label, "ball") << "template value kept";
    EXPECT_EQ(ball->count, 0) << "unset field keeps the default";

    // References inside the template start from its root; "." is the root.
    SceneObject* sphere = world.Find("Player1/VisiblePart/Sphere");
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(ball->target.Get(), sphere);
    // The path names an object but the field holds a component, so "." yields the TestMover on the
    // root, which is ball itself.
    EXPECT_EQ(ball->peer.Get(), ball);
    EXPECT_TRUE(ball->targetSetAtAwake) << "references are resolved before Awake";

    // An override written in the scene refers from the scene roots.
    auto* sphereMover = sphere->GetComponent<TestMover>();
    EXPECT_EQ(sphereMover->speed, 3.f);
    EXPECT_EQ(sphereMover->mode, TestMode::Fast);
    EXPECT_EQ(sphereMover->target.Get(), world.Find("Pivot/Cameras/Low"));
    // The last two hex digits of "#FF000080" are alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(sphereMover->tint.a, 128.f / 255.f, 1e-3f);
    EXPECT_EQ(sphereMover->table.level, 5) << "an override of a record changes the keys it names";
    EXPECT_EQ(sphereMover->table.title, "sphere") << "and keeps the others";

    // Children added by the placement; "enabled": false.
    SceneObject* extra = world.Find("Player1/Extra");
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(extra->GetComponent<TestMover>()->enabled());
    // Extra was added by the scene, so its path starts at the scene roots and includes "Player1".
    EXPECT_EQ(extra->GetComponent<TestMover>()->target.Get(), world.Find("Player1/VisiblePart"));

    // Ring: one copy per slot not skipped, around the parent's vertical axis.
    SceneObject* stage = world.Find("Stage");
    ASSERT_NE(stage, nullptr);
    std::vector<std::string> names;
    for (Transform* t : stage->transform()->children()) names.push_back(t->gameObject()->name());
    // A skipped slot leaves a gap in the numbering; later copies keep their slot index, so scene
    // paths such as "Stage/Tile3" do not shift.
    EXPECT_EQ(names, (std::vector<std::string>{"Tile0", "Tile2", "Tile3"}));
    struct Slot {
        const char* name;
        Vec3 position;
        float yaw;
    };
    // Four slots are 90 degrees apart. Slot i sits at (2 sin a, 1, 2 cos a) with a = 90 * i and is
    // turned by the same angle: slot 3 is at 270 degrees, giving (-2, 1, 0). Slot 1 would have
    // been (2, 1, 0).
    for (const Slot& s :
         {Slot{"Tile0", {0, 1, 2}, 0}, Slot{"Tile2", {0, 1, -2}, 180}, Slot{"Tile3", {-2, 1, 0}, 270}}) {
        // ExpectNear reports its own line on failure, so the trace is what tells which tile was
        // wrong.
        SCOPED_TRACE(s.name);
        Transform* t = stage->transform()->Find(s.name);
        ASSERT_NE(t, nullptr);
        ExpectNear(t->localPosition(), s.position);
        const Vec3 e = t->localEulerAngles();
        EXPECT_NEAR(e.y, s.yaw, 1e-2f);
        EXPECT_NEAR(e.x, 10, 1e-2f) << "the template root's own rotation is kept";
        EXPECT_EQ(t->gameObject()->layer(), 11);
        auto* m = t->gameObject()->GetComponent<TestMover>();
        // The override stands beside the ring, not inside it, and reaches each copy.
        EXPECT_EQ(m->count, 7);
        EXPECT_EQ(m->label, "tile");
        ExpectNear(m->offset, Vec3(1, 2, 3));
    }

    // An inactive object: wired but not woken; a list of references.
    SceneObject* watcher = nullptr;
    // Searches the scene's root list, so the lookup does not depend on how Find treats inactive
    // objects.
    for (SceneObject* r : scene->GetRootGameObjects())
        if (r->name() == "Watcher") watcher = r;
    ASSERT_NE(watcher, nullptr);
    EXPECT_FALSE(watcher->activeSelf());
    auto* w = watcher->GetComponent<TestMover>();
    EXPECT_EQ(w->peer.Get(), sphereMover);
    // The null entry counts towards the size; dropping it would shift the indexes of later
    // entries.
    ASSERT_EQ(w->targets.size(), 3u);
    EXPECT_EQ(w->targets[0].Get(), stage->transform()->Find("Tile0")->gameObject());
    EXPECT_EQ(w->targets[1].Get(), stage->transform()->Find("Tile3")->gameObject());
    EXPECT_EQ(w->targets[2].Get(), nullptr);

    // Woken: ball, sphere, extra (disabled components still wake), three tiles.
    EXPECT_EQ(TestMover::awakeCount, 6);
    // Pivot, Cameras and Low make 3; Player1, VisiblePart, Sphere and Extra 4; Stage with three
    // tiles 4; Watcher 1.
    EXPECT_EQ(scene->ObjectCount(), 12u);
}

TEST_F(SceneLoad, LoadSceneReplacesScenesInLifecycleOrderAndKeepsPersistentObjects) {
    folder.Write("scenes/First.json", R"({"objects": [
        {"name": "Keeper", "components": [{"type": "TestLifecycle", "label": "keeper"}]},
        {"name": "Old", "components": [{"type": "TestLifecycle", "label": "old"}]}]})");
    folder.Write("scenes/Second.json", R"({"objects": [
        {"name": "New", "components": [{"type": "TestLifecycle", "label": "new"}]}]})");
    CallLog log;
    TestLifecycle::log = &log;
    World world;
    world.SetBuildList({"First", "Second"});
    world.SetSceneFactory(MakeSceneFactory(db));
    int key = 0;
    // The address of key identifies this handler, and the same address removes it at the end.
    world.sceneLoaded.Add(&key, [&](Scene* s, LoadSceneMode) { log.Add("sceneLoaded " + s->name()); });

    world.LoadScene("First");
    world.FlushSceneLoads();
    world.Step(1.f / 60);
    SceneObject* keeper = world.Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    // Moves Keeper out of reach of the coming scene change; Old stays behind as the object that
    // must be destroyed.
    world.DontDestroyOnLoad(keeper);
    auto* keeperComp = keeper->GetComponent<TestLifecycle>();
    const int updatesBefore = keeperComp->updates;

    // Drops the lines from loading First, so the comparison below covers the scene change alone.
    log.lines.clear();
    // Loads by position in the build list: index 1 is "Second".
    world.LoadScene(1);
    world.Step(1.f / 60);  // the load happens at the end of this frame
    world.Step(1.f / 60);
    // The old scene is torn down before the new one wakes, and sceneLoaded comes between OnEnable
    // and Start. Start waits for the second Step. Keeper adds no line at all, so it was neither
    // disabled nor woken again.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"old.OnDisable", "old.OnDestroy", "new.Awake",
                                                   "new.OnEnable", "sceneLoaded Second", "new.Start"}));
    EXPECT_EQ(world.GetSceneByName("First"), nullptr);
    ASSERT_NE(world.Find("New"), nullptr);
    EXPECT_EQ(world.Find("Old"), nullptr);
    ASSERT_EQ(world.Find("Keeper"), keeper);
    EXPECT_EQ(keeperComp->updates, updatesBefore + 2) << "the kept object goes on receiving Update";
    TestLifecycle::log = nullptr;
    world.sceneLoaded.Remove(&key);
}

TEST_F(SceneLoad, InstantiateTemplateWiresEachCloneToItself) {
    World world;
    SceneObject* holder = world.CreateObject("Holder");
    holder->transform()->SetPosition(Vec3(5, 0, 0));
    std::string error;
    // Given just a parent, the clone takes the template's pose as local; the template sets no
    // position, so it lands on Holder at (5, 0, 0).
    SceneObject* a = db.InstantiateTemplate(world, "test/ball", holder->transform(), &error);
    ASSERT_NE(a, nullptr) << error;
    SceneObject* b =
        db.InstantiateTemplate(world, "test/ball", Vec3(0, 3, 0), math::Euler(0, 90, 0), nullptr, &error);
    ASSERT_NE(b, nullptr) << error;

    EXPECT_EQ(a->name(), "Ball(Clone)");
    EXPECT_EQ(a->transform()->parent(), holder->transform());
    ExpectNear(a->transform()->position(), Vec3(5, 0, 0));
    ExpectNear(b->transform()->position(), Vec3(0, 3, 0));
    ExpectNear(b->transform()->forward(), Vec3(1, 0, 0));
    for (SceneObject* o : {a, b}) {
        auto* m = o->GetComponent<TestMover>();
        // Each clone must find its own Sphere. Resolving against the world or the cached template
        // would make both point at the same object.
        EXPECT_EQ(m->target.Get(), o->transform()->Find("VisiblePart/Sphere")->gameObject());
        EXPECT_EQ(m->peer.Get(), m);
        EXPECT_TRUE(m->targetSetAtAwake);
    }
    // Two clones, each with a TestMover on the root and one on Sphere.
    EXPECT_EQ(TestMover::awakeCount, 4);

    // A variant: a template whose root places another template. Paths of
    // both files start from the shared root.
    folder.Write("templates/test/ball_red.json", R"({"template": "test/ball", "name": "RedBall",
        "overrides": {"VisiblePart/Sphere:TestMover": {"target": "VisiblePart", "speed": 9}}})");
    // The inner template's "VisiblePart/Sphere" and the variant's "VisiblePart" resolve from the
    // same root, because the variant's root is the placed ball and not a wrapper around it.
    SceneObject* red = db.InstantiateTemplate(world, "test/ball_red", nullptr, &error);
    ASSERT_NE(red, nullptr) << error;
    EXPECT_EQ(red->name(), "RedBall(Clone)");
    Transform* redSphere = red->transform()->Find("VisiblePart/Sphere");
    EXPECT_EQ(red->GetComponent<TestMover>()->target.Get(), redSphere->gameObject());
    EXPECT_EQ(redSphere->gameObject()->GetComponent<TestMover>()->target.Get(),
              red->transform()->Find("VisiblePart")->gameObject());
    EXPECT_EQ(redSphere->gameObject()->GetComponent<TestMover>()->speed, 9.f);

    // Parsed templates are cached: the file is not read again.
    folder.Remove("templates/test/ball.json");
    EXPECT_NE(db.InstantiateTemplate(world, "test/ball", nullptr, &error), nullptr) << error;
    // With the cache empty the next call has to go to the disk, where the file no longer exists.
    db.ClearCache();
    EXPECT_EQ(db.InstantiateTemplate(world, "test/ball", nullptr, &error), nullptr);
    EXPECT_NE(error.find("missing template 'test/ball'"), std::string::npos) << error;
}

TEST_F(SceneLoad, FailedInstantiateLeavesTheSceneAsItWas) {
    // The bad reference sits on the child, so the failure comes after a valid root with its own
    // component, and that root must be undone too.
    folder.Write("templates/dangling.json", R"({"name": "D", "components": [{"type": "TestMover"}],
        "children": [{"name": "C", "components": [{"type": "TestMover", "target": "Gone"}]}]})");
    World world;
    SceneObject* holder = world.CreateObject("Holder");
    // Counts Holder itself, so the check is for no change rather than for zero.
    const size_t before = holder->scene()->ObjectCount();
    std::string error;
    EXPECT_EQ(db.InstantiateTemplate(world, "dangling", holder->transform(), &error), nullptr);
    // The message gives the file and then a JSON pointer to the offending value: first child,
    // first component, field "target".
    EXPECT_NE(
        error.find(
            "assets/templates/dangling.json#/children/0/components/0/target: unresolved reference 'Gone'"),
        std::string::npos)
        << error;
    EXPECT_EQ(holder->scene()->ObjectCount(), before);
    EXPECT_EQ(holder->transform()->childCount(), 0);
    // References are resolved before anything wakes, so a failed instantiate runs no Awake, not
    // even on the valid root.
    EXPECT_EQ(TestMover::awakeCount, 0);
    // The scene file does exist; the name is refused because it climbs out of the templates
    // folder.
    EXPECT_EQ(db.InstantiateTemplate(world, "../scenes/Good", nullptr, &error), nullptr);
    EXPECT_NE(error.find("is not allowed"), std::string::npos) << error;
}

}  // namespace
