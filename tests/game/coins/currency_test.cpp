/*
 * Checks how the coin balance is read, announced and saved, in a bare world stepped by hand. A
 * manager takes its balance from the preference store, or from its starting value when the store
 * has none, and announces it on start. A change raises the event with the old and the new value
 * first and is then stored, so a listener that asks for the balance still gets the old one. Saving
 * happens at the change itself; the tests destroy managers, reload scenes and open the store a
 * second time to show that nothing depends on a later write.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "game/progress/currency_manager.h"
#include "platform/core/prefs.h"
#include "platform/core/world.h"

using namespace platform;
using Gloopa::CurrencyManager;

namespace {

constexpr float kDt = 1.f / 60.f;

// One listener fills both lists, so entries with the same index belong to the same announcement:
// updates has the values passed by the event, seenInside what the balance read at that moment.
struct CurrencyWorld : ::testing::Test {
    World w;
    std::vector<std::pair<int, int>> updates;
    std::vector<int> seenInside;

    void SetUp() override {
        CurrencyManager::OnCurrencyUpdate.Add(this, [this](int o, int n) {
            updates.emplace_back(o, n);
            seenInside.push_back(CurrencyManager::Currency());
        });
    }
    // The event is static and its listener points to this fixture. It is removed here, before the
    // world member is destroyed along with its managers.
    void TearDown() override { CurrencyManager::OnCurrencyUpdate.Remove(this); }

    CurrencyManager* MakeManager(int starting) {
        // Inside a build, as a scene load does: fields are set before Awake.
        w.BeginBuild();
        auto* m = w.CreateObject("Currency")->AddComponent<CurrencyManager>();
        // Used only when the store holds no balance: tests that save 40 first pass 0 here and
        // still start at 40.
        m->startingCurrency = starting;
        w.EndBuild();
        return m;
    }
};

}  // namespace

TEST_F(CurrencyWorld, FreshStoreStartsAtTheStartingBalanceAndAnnouncesIt) {
    MakeManager(25);
    w.Step(kDt);
    ASSERT_EQ(updates.size(), 1u);
    // The announcement on start carries the same number as old and new value, so listeners can
    // show a balance without any change to it.
    EXPECT_EQ(updates[0], std::make_pair(25, 25));
    EXPECT_EQ(CurrencyManager::Currency(), 25);
}

TEST_F(CurrencyWorld, EventCarriesOldAndNewWhileTheBalanceStillReadsOld) {
    w.prefs().SetInt("Currency", 40);
    MakeManager(0);
    w.Step(kDt);
    // Drops the announcement made on start, so that index 0 below is the change from 40 to 55.
    updates.clear();
    seenInside.clear();

    CurrencyManager::SetCurrency(CurrencyManager::Currency() + 15);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0], std::make_pair(40, 55));
    EXPECT_EQ(seenInside[0], 40) << "the new value is stored after the event";
    EXPECT_EQ(CurrencyManager::Currency(), 55);

    CurrencyManager::SetCurrency(55);
    EXPECT_EQ(updates.size(), 2u) << "an unchanged balance is announced too";
    EXPECT_EQ(updates[1], std::make_pair(55, 55));
}

TEST_F(CurrencyWorld, BalanceCarriesAcrossASceneChange) {
    w.SetBuildList({"Level1"});
    w.SetSceneFactory([](World& world, Scene& scene) {
        world.CreateObjectIn(scene, "Currency")->AddComponent<CurrencyManager>();
        return std::string();
    });
    w.LoadScene("Level1");
    w.FlushSceneLoads();
    w.Step(kDt);
    CurrencyManager::SetCurrency(70);
    // The id is kept rather than the pointer, because the reload destroys this manager and its
    // address could be used again.
    const uint64_t before = CurrencyManager::Instance()->InstanceId();

    w.LoadScene("Level1");
    // This load is not flushed like the first one, so the steps have to carry it out and start the
    // new manager.
    w.Step(kDt);
    w.Step(kDt);
    CurrencyManager* after = CurrencyManager::Instance();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after->InstanceId(), before) << "the reload made a new manager";
    EXPECT_EQ(CurrencyManager::Currency(), 70);
    EXPECT_EQ(updates.back(), std::make_pair(70, 70))
        << "the new manager announces the kept balance on start";
}

TEST_F(CurrencyWorld, CreditedCoinsAreInTheStoreBeforeTheSceneEnds) {
    // A second store opened on the same file stands for the next process after
    // a kill: only what was committed is there.
    const auto dir =
        std::filesystem::temp_directory_path() / ("gloopa_currency_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "prefs.db").string();
    // The process id keeps runs at the same time apart, but an id can come round again. A file
    // left under it would hide the starting balance of 10.
    std::filesystem::remove(file);
    // The store is swapped in before the manager is made, so that the manager reads and writes
    // this file.
    w.SetPrefs(Prefs::Open(file));
    MakeManager(10);
    w.Step(kDt);
    CurrencyManager::SetCurrency(CurrencyManager::Currency() + 7);

    auto reopened = Prefs::Open(file);
    // The first store is still open, so 10 + 7 must already be in the file. The default of -1
    // tells a missing entry from a saved balance.
    EXPECT_EQ(reopened->GetInt("Currency", -1), 17);
    std::filesystem::remove_all(dir);
}

TEST_F(CurrencyWorld, DestroyedManagersWriteNothingSoAStaleCopyNeverComesBack) {
    // A second manager (an additive scene, say) read the store before the
    // credit; neither may write when it goes away.
    w.prefs().SetInt("Currency", 40);
    CurrencyManager* used = MakeManager(0);
    CurrencyManager* other = MakeManager(0);
    w.Step(kDt);
    // With two managers alive the first one made is the instance, and the credit below goes
    // through it.
    ASSERT_EQ(CurrencyManager::Instance(), used);
    CurrencyManager::AddCurrency(15);
    EXPECT_EQ(w.prefs().GetInt("Currency", -1), 55) << "written when it changed";

    w.Destroy(used->gameObject());
    w.Step(kDt);
    EXPECT_EQ(w.prefs().GetInt("Currency", -1), 55);
    EXPECT_EQ(CurrencyManager::Instance(), other) << "the survivor is found once the first is gone";
    // The balance moved on elsewhere (a cheat with no manager, say): a
    // manager going away does not put its own copy back.
    w.prefs().SetInt("Currency", 70);
    w.Destroy(other->gameObject());
    w.Step(kDt);
    // A manager that saved its own copy on the way out would replace the 70 with an older balance.
    EXPECT_EQ(w.prefs().GetInt("Currency", -1), 70);
}

TEST_F(CurrencyWorld, AddedCoinsStopAtTheIntLimit) {
    w.prefs().SetInt("Currency", 2147483600);
    MakeManager(0);
    w.Step(kDt);
    // There is room for 47 more coins, so adding 100 would pass the limit by 53. Signed overflow
    // is undefined in C++, so the sum has to be limited before it is stored as an int.
    CurrencyManager::AddCurrency(100);
    EXPECT_EQ(CurrencyManager::Currency(), 2147483647);
    EXPECT_EQ(w.prefs().GetInt("Currency", -1), 2147483647);
    // Starts exactly at the limit, where the balance must stay rather than wrap to a negative
    // number.
    CurrencyManager::AddCurrency(5);
    EXPECT_EQ(CurrencyManager::Currency(), 2147483647);
}
