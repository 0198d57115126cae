/*
 * Checks a set that keeps one service per type, either owned (Install) or borrowed (Lend), and the
 * lookup across two such sets: the current world's first, then the process-wide one. Noted records
 * its name on destruction, which makes ownership and the order of destruction visible.
 */
#include "platform/core/services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"

namespace {

using namespace platform;

/// Writes its name to a shared list when it goes.
struct Noted {
    std::string name;
    std::vector<std::string>* gone;
    ~Noted() { gone->push_back(name); }
};
struct Other {
    int value = 7;
};

TEST(Services, InstallLendReplaceAndRemove) {
    // Declared before the set, so it outlives the services whose destructors write to it.
    std::vector<std::string> gone;
    Services s;
    EXPECT_EQ(s.Find<Noted>(), nullptr);
    // Built directly on the heap: a temporary Noted would add its own name to the list as it went.
    s.Install(std::unique_ptr<Noted>(new Noted{"first", &gone}));
    ASSERT_NE(s.Find<Noted>(), nullptr);
    EXPECT_EQ(s.Find<Noted>()->name, "first");
    EXPECT_EQ(s.Find<Other>(), nullptr) << "types do not share a slot";

    s.Install(std::unique_ptr<Noted>(new Noted{"second", &gone}));
    EXPECT_EQ(gone, std::vector<std::string>{"first"}) << "a replaced service the set owns is destroyed";
    EXPECT_EQ(s.Find<Noted>()->name, "second");

    Other mine;
    s.Lend(&mine);
    EXPECT_EQ(s.Find<Other>(), &mine);
    s.Remove<Other>();
    EXPECT_EQ(s.Find<Other>(), nullptr);
    EXPECT_EQ(mine.value, 7) << "a lent service stays the lender's";
    s.Remove<Noted>();
    EXPECT_EQ(gone, (std::vector<std::string>{"first", "second"}));
}

TEST(Services, WorldServicesGoWithTheWorldAfterItsObjectsInReverseOrder) {
    std::vector<std::string> gone;
    // A type of its own, so it gets a slot beside Noted instead of replacing it.
    struct Later {
        Noted n;
    };
    {
        World w;
        w.services().Install(std::unique_ptr<Noted>(new Noted{"a", &gone}));
        w.services().Install(std::unique_ptr<Later>(new Later{Noted{"b", &gone}}));
        EXPECT_EQ(FindService<Noted>(), w.services().Find<Noted>());
        EXPECT_EQ(ProcessServices().Find<Noted>(), nullptr);
    }
    EXPECT_EQ(gone, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(FindService<Noted>(), nullptr);
}

TEST(Services, FacadesUseTheCurrentWorldFirstThenTheProcess) {
    Other process{1}, inWorld{2};
    ProcessServices().Lend(&process);
    EXPECT_EQ(FindService<Other>(), &process) << "no world: the process-wide set";
    {
        World w;
        EXPECT_EQ(FindService<Other>(), &process) << "a world without its own falls back";
        CurrentServices().Lend(&inWorld);
        EXPECT_EQ(FindService<Other>(), &inWorld);
        EXPECT_EQ(ProcessServices().Find<Other>(), &process);
    }
    EXPECT_EQ(FindService<Other>(), &process);
    // The process-wide set outlives this test, so the pointer to a local must be taken out again.
    ProcessServices().Remove<Other>();
    World w;
    // Neither set holds an Other now, so a default one is made: 7, not the 1 or 2 of the lent
    // objects.
    EXPECT_EQ(ServiceOrDefault<Other>().value, 7) << "made on first use";
    EXPECT_EQ(w.services().Find<Other>(), &ServiceOrDefault<Other>()) << "in the current world";
    EXPECT_EQ(ProcessServices().Find<Other>(), nullptr);
}

}  // namespace
