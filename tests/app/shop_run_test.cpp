// The bot's shop visit in the real executable: on a profile with coins it
// buys and wears the cheapest skin and plays on, leaving the balance, the
// ownership and the analytics spend row in the stores; and runs killed at
// every frame around the purchase, or right after any commit of the store,
// leave coins and ownership consistent, and a relaunch plays on from there.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <set>

#include "gloopa_process.h"
#include "platform/core/prefs.h"

using namespace gloopa_test;
namespace fs = std::filesystem;

namespace {

struct Stored {
    bool intact = false;
    int coins = -1;
    std::string owned, equipped;
};

Stored ReadPrefs(const fs::path& file) {
    Stored s;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return s;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        s.intact = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(db, "SELECT key, ival, sval FROM prefs", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const auto* text = sqlite3_column_text(st, 2);
            const std::string sval = text ? reinterpret_cast<const char*>(text) : "";
            if (key == "Currency") s.coins = sqlite3_column_int(st, 1);
            if (key == "ShopOwnedSkins") s.owned = sval;
            if (key == "ShopEquippedSkin") s.equipped = sval;
        }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return s;
}

/// The spend rows of the analytics store, each as {"sdk", "name", "params"}.
std::vector<nlohmann::json> SpendRows(const fs::path& file) {
    std::vector<nlohmann::json> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(
            db,
            "SELECT sdk, name, params FROM sdk_events WHERE name IN ('Sink', 'Resource Lost') ORDER BY id",
            -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            rows.push_back(
                {{"sdk", reinterpret_cast<const char*>(sqlite3_column_text(st, 0))},
                 {"name", reinterpret_cast<const char*>(sqlite3_column_text(st, 1))},
                 {"params", nlohmann::json::parse(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                                  nullptr, false)}});
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

struct ShopRuns : ScratchDir {
    fs::path data() const { return dir / "data"; }
    /// A profile on the first level with `coins` to spend.
    void Profile(int coins) {
        fs::remove_all(data());
        fs::create_directories(data());
        auto prefs = platform::Prefs::Open((data() / "prefs.db").string());
        prefs->SetInt("Currency", coins);
    }
    std::string Args() const { return "--headless --autoplay --shop --data-dir " + data().string(); }
};

}  // namespace

TEST_F(ShopRuns, WithEnoughCoinsTheBotBuysTheCheapestSkinWearsItAndPlaysOn) {
    Profile(100);
    const GloopaRun r = Run(Args() + " --levels 2");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto summary = r.Summary();
    EXPECT_EQ(summary.value("won", 0), 2);
    EXPECT_NE(r.err.find("Autoplay shop: buying 'bubblegum'"), std::string::npos) << r.err;
    const Stored s = ReadPrefs(data() / "prefs.db");
    EXPECT_EQ(s.owned, "bubblegum");
    EXPECT_EQ(s.equipped, "bubblegum");
    // 20 spent; the two levels' coins credited on top.
    EXPECT_EQ(s.coins, summary.value("coins", -1));
    EXPECT_EQ(s.coins, 100 - 20 + summary.value("collected", 0));
    const std::vector<nlohmann::json> rows = SpendRows(data() / "analytics.db");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(
        rows[0],
        nlohmann::json(
            {{"sdk", "analytics"},
             {"name", "Sink"},
             {"params",
              {{"currency", "Currency"}, {"amount", 20.0}, {"itemType", "Skin"}, {"itemId", "bubblegum"}}}}));
    EXPECT_EQ(rows[1], nlohmann::json({{"sdk", "social"},
                                       {"name", "Resource Lost"},
                                       {"params",
                                        {{"Resource Name", "Currency"},
                                         {"Amount", 20.0},
                                         {"Resource Type", "Skin"},
                                         {"On What", "bubblegum"}}}}));

    // The next run buys the next cheapest, which the balance now pays for,
    // and wears it instead.
    const GloopaRun again = Run(Args() + " --levels 1");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const Stored s2 = ReadPrefs(data() / "prefs.db");
    EXPECT_EQ(s2.owned, "bubblegum,sky");
    EXPECT_EQ(s2.equipped, "sky");
    EXPECT_EQ(SpendRows(data() / "analytics.db").size(), 4u);
}

TEST_F(ShopRuns, AKillAtAnyFrameAroundThePurchaseLeavesBothCoinsAndOwnershipOrNeither) {
    // When does the purchase happen? One traced run tells.
    Profile(100);
    const fs::path trace = dir / "trace.jsonl";
    const GloopaRun traced = Run(Args() + " --max-seconds 12 --trace " + trace.string());
    ASSERT_EQ(traced.exitCode, 0) << traced.err;
    double boughtAt = -1;
    std::istringstream lines(ReadWhole(trace));
    for (std::string line; std::getline(lines, line);)
        if (line.find("\"SkinShop.OnSkinBought\"") != std::string::npos)
            boughtAt = nlohmann::json::parse(line).value("t", -1.0);
    ASSERT_GT(boughtAt, 0) << "the bot bought a skin";

    int before = 0, after = 0;
    for (int frame = -6; frame <= 6; ++frame) {
        Profile(100);
        const double at = boughtAt + frame / 60.0 - 1e-3;
        const GloopaRun r = Run(Args() + " --crash-at " + std::to_string(at));
        ASSERT_EQ(r.signal, SIGKILL) << at;
        const Stored s = ReadPrefs(data() / "prefs.db");
        EXPECT_TRUE(s.intact) << at;
        const bool none = s.coins == 100 && s.owned.empty() && s.equipped.empty();
        const bool both = s.coins == 80 && s.owned == "bubblegum" && s.equipped == "bubblegum";
        EXPECT_TRUE(none || both) << "killed at " << at << ": " << s.coins << " coins, owned '" << s.owned
                                  << "'";
        before += none;
        after += both;
    }
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
}

TEST_F(ShopRuns, AKillAfterAnyCommitLeavesThePurchaseWholeOrNotMadeAndARelaunchPlaysOn) {
    // Prices in assets/data/shop.json of the skins 100 coins buy one after the other.
    const std::map<std::string, int> prices = {{"bubblegum", 20}, {"sky", 40}};
    // A run that ends before the first level's win: the purchase is its only payment.
    const std::string shortRun = Args() + " --max-seconds 12";
    Profile(100);
    const GloopaRun whole = Run(shortRun);
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    ASSERT_EQ(whole.Summary().value("won", -1), 0);
    const Stored bought = ReadPrefs(data() / "prefs.db");
    ASSERT_EQ(bought.coins, 80);
    ASSERT_EQ(bought.owned, "bubblegum");

    int killPoints = 0, afterPurchase = 0;
    for (int k = 1; k <= 40; ++k) {
        Profile(100);
        const GloopaRun r = Run(shortRun + " --crash-after-commit " + std::to_string(k));
        if (r.signal != SIGKILL) {
            // Fewer than k commits: the run went to its end.
            ASSERT_EQ(r.exitCode, 0) << r.err;
            break;
        }
        ++killPoints;
        const Stored s = ReadPrefs(data() / "prefs.db");
        EXPECT_TRUE(s.intact) << k;
        const bool none = s.coins == 100 && s.owned.empty() && s.equipped.empty();
        const bool both = s.coins == 80 && s.owned == "bubblegum" && s.equipped == "bubblegum";
        ASSERT_TRUE(none || both) << "killed after commit " << k << ": " << s.coins << " coins, owned '"
                                  << s.owned << "', worn '" << s.equipped << "'";
        afterPurchase += both;

        // The relaunch buys the cheapest skin it does not own yet and wins a
        // level: the balance is what the profile had, less exactly what the
        // owned skins cost, plus the level's coins.
        const GloopaRun again = Run(Args() + " --levels 1");
        ASSERT_EQ(again.exitCode, 0) << again.err;
        const auto summary = again.Summary();
        EXPECT_EQ(summary.value("won", -1), 1) << "relaunched after the kill at commit " << k;
        const Stored next = ReadPrefs(data() / "prefs.db");
        int paid = 0;
        std::set<std::string> ids;
        std::istringstream list(next.owned);
        for (std::string id; std::getline(list, id, ',');) {
            ASSERT_EQ(prices.count(id), 1u) << "owned '" << next.owned << "'";
            EXPECT_TRUE(ids.insert(id).second) << "bought twice: " << id;
            paid += prices.at(id);
        }
        EXPECT_EQ(next.owned, both ? "bubblegum,sky" : "bubblegum")
            << "relaunched after the kill at commit " << k;
        EXPECT_EQ(next.coins, 100 - paid + summary.value("collected", -1000)) << k;
        EXPECT_EQ(next.coins, summary.value("coins", -1)) << k;
    }
    std::cout << killPoints << " kill points, the purchase was in at " << afterPurchase << " of them\n";
    RecordProperty("kill_points", killPoints);
    EXPECT_GT(afterPurchase, 0);
    EXPECT_GT(killPoints, afterPurchase) << "some kills came before the purchase";
}
