/*
 * Checks when a singleton is found, made or refused. Instance returns an existing component or
 * makes a named object in the persistent scene, and once an instance was destroyed or the
 * application quits it returns null. That end is remembered per type and outlasts the world.
 */
#include "maker/singleton.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/world.h"

using namespace platform;
using MorvoResources::MorvoUtils::Singleton;

// The shut-down flag of a singleton type is never cleared, so each test uses
// a type of its own.
namespace singleton_test {

struct Made : Singleton<Made> {};
struct Placed : Singleton<Placed> {};
struct Ended : Singleton<Ended> {};
struct Quitting : Singleton<Quitting> {};
struct AskedInTeardown : Singleton<AskedInTeardown> {};
struct AsksInAwake : Singleton<AsksInAwake> {
    AsksInAwake* seenInAwake = nullptr;
    // Runs while the outer Instance call is still making this object, so the lookup must already
    // find it; otherwise a second one would be made from within the first.
    void Awake() override { seenInAwake = Instance(); }
};

}  // namespace singleton_test

using namespace singleton_test;

TEST(Singleton, MadeOnDemandOnceAndKeptAcrossLoads) {
    World w;
    Made* first = Made::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "singleton_test::Made (Singleton)");
    EXPECT_EQ(first->gameObject()->scene(), &w.PersistentScene());
    EXPECT_EQ(Made::Instance(), first);
    EXPECT_EQ(w.FindObjectsOfType<Made>().size(), 1u);
}

TEST(Singleton, APlacedInstanceIsTakenAndNothingIsMade) {
    World w;
    w.SetBuildList({"Level"});
    w.SetSceneFactory([](World&, Scene&) { return std::string(); });
    w.LoadScene("Level");
    w.FlushSceneLoads();
    auto* placed = w.CreateObject("Placed")->AddComponent<Placed>();
    EXPECT_EQ(Placed::Instance(), placed);
    EXPECT_EQ(w.FindObjectsOfType<Placed>().size(), 1u);
    EXPECT_EQ(placed->gameObject()->scene(), w.GetSceneByName("Level"))
        << "not moved to the persistent scene";
}

TEST(Singleton, AfterAnyInstanceIsDestroyedNothingIsHandedOut) {
    World w;
    auto* a = w.CreateObject("A")->AddComponent<Ended>();
    w.CreateObject("B")->AddComponent<Ended>();
    // Asking first fixes which of the two is the registered instance before it is destroyed.
    ASSERT_EQ(Ended::Instance(), a);
    w.Destroy(a->gameObject());
    w.Step(1.f / 60.f);
    EXPECT_EQ(Ended::Instance(), nullptr) << "even though B still exists";
    EXPECT_EQ(w.FindObjectsOfType<Ended>().size(), 1u) << "and nothing new was made";
}

TEST(Singleton, QuittingEndsTheInstance) {
    World w;
    ASSERT_NE(Quitting::Instance(), nullptr);
    Quitting::OnApplicationQuit();
    EXPECT_EQ(Quitting::Instance(), nullptr);
}

// The executable announces the quit before its teardown; a component asking
// for a singleton from its OnDestroy then gets none, and none is made.
TEST(Singleton, TheApplicationQuittingEndsEveryInstance) {
    World w;
    platform::Application::NotifyQuitting();
    EXPECT_EQ(AskedInTeardown::Instance(), nullptr);
    EXPECT_TRUE(w.FindObjectsOfType<AskedInTeardown>(true).empty());
    // The quitting state belongs to the process, so leaving it set would make singletons
    // unavailable to tests that run later.
    platform::Application::ResetQuittingForTests();
}

TEST(Singleton, AnInstanceAskingForItselfWhileMadeGetsItself) {
    World w;
    AsksInAwake* made = AsksInAwake::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->seenInAwake, made);
    // A count of one shows that the nested request created nothing of its own.
    EXPECT_EQ(w.FindObjectsOfType<AsksInAwake>().size(), 1u);
}
