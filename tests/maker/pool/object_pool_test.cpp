/*
 * Checks how a pool of scene objects fills its lists, hands objects out and takes them back. Idle
 * objects wait in one list per name: GetObject takes from the front or clones the template when
 * the list is empty, and switching an object off puts it at the end again. A component on each
 * pooled object carries the flag that says whether it is out. The static calls work on the one
 * registered pool, so a test builds its pool before asking for objects. The fixture also collects
 * logged errors, since some failures must be reported and others must stay silent.
 */
#include "maker/object_pool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "maker/pool_object_deactivation_caller.h"
#include "platform/assets/asset_database.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

using namespace platform;
using MorvoResources::MorvoUtils::ObjectPool;
using MorvoResources::MorvoUtils::PoolObjectDeactivationCaller;
using Def = ObjectPool::ObjectDefinition;

namespace {

// A power of two, so frame times add up without rounding: six frames are 0.09375 s and seven are
// 0.109375 s, on either side of the pool's 0.1 s delay.
constexpr float kDt = 1.f / 64.f;

struct PoolTest : ::testing::Test {
    World w;
    SceneObject* coin = nullptr;
    std::vector<std::string> errors;

    void SetUp() override {
        w.SetBuildList({"Level"});
        w.SetSceneFactory([](World&, Scene&) { return std::string(); });
        w.LoadScene("Level");
        w.FlushSceneLoads();
        coin = w.CreateObject("CoinTemplate");
        // The address of the list serves as the listener's key, and TearDown removes by the same
        // key. The log outlives the fixture, so a listener left behind would write into a
        // destroyed vector.
        Log::messageReceived().Add(&errors,
                                   [this](const std::string& text, const std::string&, LogType type) {
                                       if (type == LogType::Error) errors.push_back(text);
                                   });
    }
    void TearDown() override { Log::messageReceived().Remove(&errors); }

    ObjectPool* MakePool(std::vector<Def> defs, Vec3 at = {0, 0, 0}, const std::string& name = "Pool") {
        SceneObject* o = w.CreateObject(name);
        o->transform()->SetPosition(at);
        // Fields are set before the pool wakes, as a scene file would set them.
        w.BeginBuild();
        auto* p = o->AddComponent<ObjectPool>();
        p->objects = std::move(defs);
        // The pool wakes here and makes its clones, so callers can read the idle lists as soon as
        // this helper returns.
        w.EndBuild();
        return p;
    }
    // Copies the list as it is now, so a test can still compare against it after objects have been
    // taken out.
    std::vector<SceneObject*> Idle(ObjectPool* p, const std::string& name) {
        std::vector<SceneObject*> out;
        for (auto& r : p->pool[name]) out.push_back(r.Get());
        return out;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.Step(kDt);
    }
};

}  // namespace

TEST_F(PoolTest, SetUpMakesIdleChildrenAndAnEmptyListClones) {
    // A definition holds the name, the template object, the template's name in the asset database,
    // and how many clones to make up front.
    ObjectPool* p = MakePool({{"Coin", coin, "", 3}}, {5, 1, 0});
    const std::vector<SceneObject*> made = Idle(p, "Coin");
    ASSERT_EQ(made.size(), 3u);
    for (SceneObject* o : made) {
        // Clones take the definition's name, not the template's "CoinTemplate". The name matters,
        // because a returned object is filed under it.
        EXPECT_EQ(o->name(), "Coin");
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(o->transform()->parent(), p->transform());
        EXPECT_EQ(o->transform()->position(), Vec3(5, 1, 0));
        ASSERT_NE(o->GetComponent<PoolObjectDeactivationCaller>(), nullptr);
        EXPECT_FALSE(o->GetComponent<PoolObjectDeactivationCaller>()->activated);
    }

    for (int i = 0; i < 3; ++i) {
        SceneObject* got =
            ObjectPool::GetObject("Coin", {0, 0, static_cast<float>(i)}, math::Euler(0, 90, 0));
        EXPECT_EQ(got, made[static_cast<size_t>(i)]) << "first in, first out";
        EXPECT_TRUE(got->activeSelf());
        EXPECT_EQ(got->transform()->position(), Vec3(0, 0, i));
        EXPECT_EQ(got->transform()->parent(), p->transform()) << "stays under the pool";
        EXPECT_TRUE(got->GetComponent<PoolObjectDeactivationCaller>()->activated);
    }
    // The three made at the start are all out, so this one has to be cloned. It has no parent
    // until it has been returned once.
    SceneObject* fourth = ObjectPool::GetObject("Coin", {9, 9, 9});
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(std::count(made.begin(), made.end(), fourth), 0) << "a new clone";
    EXPECT_EQ(fourth->name(), "Coin");
    EXPECT_EQ(fourth->transform()->parent(), nullptr);
    EXPECT_EQ(fourth->transform()->position(), Vec3(9, 9, 9));
    EXPECT_TRUE(fourth->activeSelf());
    EXPECT_TRUE(fourth->GetComponent<PoolObjectDeactivationCaller>()->activated);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PoolTest, HandedOutInactiveWhenAskedWhetherListedOrCloned) {
    MakePool({{"Coin", coin, "", 1}});
    // With one object made up front, the first round empties the list and the second has to clone.
    for (const char* source : {"from the list", "newly cloned"}) {
        SceneObject* got = ObjectPool::GetObject("Coin", {1, 2, 3}, Quat(1, 0, 0, 0), false);
        ASSERT_NE(got, nullptr) << source;
        EXPECT_FALSE(got->activeSelf()) << source;
        // The flag means handed out, not switched on, so it is set even though the object is
        // inactive.
        EXPECT_TRUE(got->GetComponent<PoolObjectDeactivationCaller>()->activated) << source;
    }
}

TEST_F(PoolTest, DeactivatingReturnsToTheEndOfTheListAndUnderThePoolLater) {
    ObjectPool* p = MakePool({{"Coin", coin, "", 1}});
    SceneObject* a = ObjectPool::GetObject("Coin", {0, 0, 0});
    SceneObject* b = ObjectPool::GetObject("Coin", {3, 0, 0});  // cloned, no parent
    ASSERT_EQ(b->transform()->parent(), nullptr);

    b->SetActive(false);
    a->SetActive(false);
    // No frame has run yet: listing happens at once, in the order of switching off, and only the
    // move under the pool waits.
    EXPECT_EQ(Idle(p, "Coin"), (std::vector<SceneObject*>{b, a}));
    Frames(3);  // 0.047 s
    EXPECT_EQ(b->transform()->parent(), nullptr) << "not before 0.1 s";
    Frames(4);  // 0.109 s
    EXPECT_EQ(b->transform()->parent(), p->transform());
    EXPECT_EQ(b->transform()->position(), Vec3(3, 0, 0)) << "keeps its world position";
    EXPECT_FALSE(b->GetComponent<PoolObjectDeactivationCaller>()->activated);

    EXPECT_EQ(ObjectPool::GetObject("Coin", {}), b);
    EXPECT_EQ(ObjectPool::GetObject("Coin", {}), a);
}

TEST_F(PoolTest, AnObjectIsTakenBackOnlyOnce) {
    // A count of zero still creates the list for the name, just with nothing in it.
    ObjectPool* p = MakePool({{"Coin", coin, "", 0}});
    SceneObject* a = ObjectPool::GetObject("Coin", {});
    a->SetActive(false);
    a->SetActive(false);
    ObjectPool::PoolObject(a);  // an explicit return of an object already back
    EXPECT_EQ(Idle(p, "Coin").size(), 1u);

    // Returning a handed-out object by hand: its deactivation already returns
    // it, and it must still be listed once.
    SceneObject* again = ObjectPool::GetObject("Coin", {});
    ASSERT_EQ(again, a);
    // Switches the object off, which triggers its own return, so two paths lead to the same list
    // in one call.
    ObjectPool::PoolObject(again);
    EXPECT_EQ(Idle(p, "Coin"), (std::vector<SceneObject*>{a}));
    EXPECT_EQ(ObjectPool::GetObject("Coin", {}), a);
    // A double entry would give the same object to two users. With a single one the list is now
    // empty and a clone comes out.
    EXPECT_NE(ObjectPool::GetObject("Coin", {}), a) << "not handed out twice";
}

TEST_F(PoolTest, ASecondPoolDestroysItsOwnObject) {
    ObjectPool* first = MakePool({{"Coin", coin, "", 1}});
    // Held through a Ref, which reads as false once the object is destroyed; a plain pointer would
    // dangle after the next frame.
    Ref<SceneObject> second = MakePool({{"Coin", coin, "", 4}}, {}, "Pool2")->gameObject();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(ObjectPool::instance.Get(), first);
    EXPECT_EQ(Idle(first, "Coin").size(), 1u);
    // The argument makes the search include inactive objects, which the one idle clone is. Had the
    // second pool filled its list, the count would be 5.
    EXPECT_EQ(w.FindObjectsOfType<PoolObjectDeactivationCaller>(true).size(), 1u)
        << "the second made no clones";
}

TEST_F(PoolTest, ForeignNamesAndUnknownNames) {
    MakePool({{"Coin", coin, "", 0}});
    SceneObject* stray = w.CreateObject("Stray");
    // Returning an object whose name has no definition opens a list for that name, so it can be
    // fetched again, but nothing can be cloned for it.
    ObjectPool::PoolObject(stray);
    EXPECT_FALSE(stray->activeSelf());
    EXPECT_EQ(ObjectPool::GetObject("Stray", {1, 0, 0}), stray);
    EXPECT_EQ(ObjectPool::GetObject("Stray", {1, 0, 0}), nullptr) << "no template to clone";
    EXPECT_TRUE(errors.empty()) << "the list exists, so no error";

    EXPECT_EQ(ObjectPool::GetObject("Ghost", {}), nullptr);
    // Only a name without any list is an error, and comparing the whole vector also shows that it
    // is logged once.
    EXPECT_EQ(errors, std::vector<std::string>{"There is not an Object of name Ghost in pool."});
}

TEST_F(PoolTest, DestroyedObjectsAreNeverHandedOut) {
    ObjectPool* p = MakePool({{"Coin", coin, "", 1}});
    SceneObject* idle = Idle(p, "Coin").front();
    // The pool may still list the destroyed object, so the next request must pass over it and
    // clone.
    w.Destroy(idle);
    Frames(1);
    SceneObject* got = ObjectPool::GetObject("Coin", {});
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->IsAlive());

    // A handed-out object destroyed while in use does not go back either.
    w.Destroy(got);
    Frames(1);
    EXPECT_TRUE(Idle(p, "Coin").empty());
}

TEST_F(PoolTest, WithoutAnActivePoolAReturnedObjectIsOnlySwitchedOff) {
    ObjectPool* p = MakePool({{"Coin", coin, "", 0}});
    SceneObject* got = ObjectPool::GetObject("Coin", {});
    // The coin was cloned and has no parent, so switching off the pool leaves it active, and its
    // own switching off below is a real change.
    p->gameObject()->SetActive(false);
    got->SetActive(false);
    EXPECT_TRUE(p->pool["Coin"].empty());
    EXPECT_TRUE(errors.empty()) << "silently";
}

TEST_F(PoolTest, TemplatesCanComeFromTheAssetDatabase) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path root = fs::temp_directory_path() / ("gloopa_pool_assets_" + std::to_string(::getpid()));
    fs::create_directories(root / "templates");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // database looks at it.
    std::ofstream(root / "templates" / "gem.json") << R"({"name": "Gem", "scale": [2, 2, 2]})";
    AssetDatabase db(root.string());
    // Must be set before the pool is made, because the definition below has no template object and
    // names an asset instead.
    AssetDatabase::SetCurrent(&db);

    ObjectPool* p = MakePool({{"Gem", nullptr, "gem", 2}});
    const std::vector<SceneObject*> made = Idle(p, "Gem");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->name(), "Gem");
    EXPECT_EQ(made[0]->transform()->localScale(), Vec3(2, 2, 2)) << "built from the file";
    // These two calls use up the prepared clones, so the third shows that the template built from
    // the file can be cloned later too.
    ObjectPool::GetObject("Gem", {});
    ObjectPool::GetObject("Gem", {});
    SceneObject* third = ObjectPool::GetObject("Gem", {0, 4, 0});
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->transform()->position(), Vec3(0, 4, 0));
    EXPECT_TRUE(errors.empty());

    // The database is a local registered by address, so it is unregistered before it goes out of
    // scope.
    AssetDatabase::SetCurrent(nullptr);
    fs::remove_all(root);
}
