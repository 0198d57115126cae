// Odd values in the preference store, as a hand-edited file or a save from a
// build with other chapters or skins leaves them, in each of the three flows:
// each is checked where it is read and becomes the valid one used instead
// with one warning naming the key and the value; the level is played and won
// by the bot, and what is saved after the win is the advance from that valid
// position. Sums at the int limit stop there. The progress keys, the steering
// setting, the worn and owned skins and the daily gift's keys (with the bot's
// claim on a fixed day) are all in the table.
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "gloopa_process.h"
#include "platform/core/prefs.h"

using namespace gloopa_test;
namespace fs = std::filesystem;

namespace {

/// Stored values: ints as numbers, strings in double quotes.
using Values = std::map<std::string, std::string>;

struct OddCase {
    const char* name;
    /// The flow, and any visit of the bot before the level.
    const char* flags;
    Values stored;
    /// The start of the one warning expected ("" for a value that is valid).
    std::string warning;
    /// What is saved after one won level.
    Values after;
    /// The odd value stays in the store (it may be valid for another build),
    /// so the next start warns of it once again.
    bool kept = false;
};

void PrintTo(const OddCase& c, std::ostream* os) { *os << c.name; }

const std::string kMax = std::to_string(INT_MAX);

Values Multi(Values odd) {
    Values v = {{"CurrentChapter", "0"},
                {"CurrentChapterLevel", "0"},
                {"LastLevel", "\"ChapterLevel1\""},
                {"FakeLevel", "1"},
                {"Currency", "0"}};
    for (auto& [k, x] : odd) v[k] = x;
    return v;
}

Values Mono(Values odd) {
    Values v = {{"CurrentChapter", "0"}, {"CurrentChapterLevel", "0"}, {"FakeLevel", "1"}, {"Currency", "0"}};
    for (auto& [k, x] : odd) v[k] = x;
    return v;
}

Values Main(Values odd) {
    Values v = {
        {"CurrentLevel", "3"}, {"ActualCurrentLevel", "3"}, {"Currency", "0"}, {"TutorialShown", "1"}};
    for (auto& [k, x] : odd) v[k] = x;
    return v;
}

std::vector<OddCase> Cases() {
    const char* game = "--scene Game";
    const char* mono = "--scene GameMono";
    const char* gift = "--gift --clock 2026-12-25";
    return {
        // The scene-per-level flow (chapters of 3 and 2 slots, a looping chapter of 3).
        {"GameSlotBelowZero",
         game,
         Multi({{"CurrentChapterLevel", "-3"}}),
         "Stored \"CurrentChapterLevel\" -3 ",
         {{"CurrentChapter", "0"},
          {"CurrentChapterLevel", "1"},
          {"LastLevel", "\"ChapterLevel2\""},
          {"FakeLevel", "2"}}},
        {"GameSlotPastItsChapter",
         game,
         Multi({{"CurrentChapterLevel", "99"}, {"LastLevel", "\"ChapterLevel3\""}}),
         "Stored \"CurrentChapterLevel\" 99 ",
         {{"CurrentChapter", "1"}, {"CurrentChapterLevel", "0"}, {"LastLevel", "\"ChapterLevel4\""}}},
        {"GameSlotAtIntMax",
         game,
         Multi({{"CurrentChapterLevel", kMax}, {"LastLevel", "\"ChapterLevel3\""}}),
         "Stored \"CurrentChapterLevel\" " + kMax + " ",
         {{"CurrentChapter", "1"}, {"CurrentChapterLevel", "0"}}},
        {"GameChapterBelowZero",
         game,
         Multi({{"CurrentChapter", "-2"}}),
         "Stored \"CurrentChapter\" -2 ",
         {{"CurrentChapter", "0"}, {"CurrentChapterLevel", "1"}}},
        {"GameChapterFarPastTheEnd",
         game,
         Multi({{"CurrentChapter", "50"}, {"LastLevel", "\"ChapterLevel2\""}}),
         "Stored \"CurrentChapter\" 50 ",
         {{"CurrentChapter", "2"}, {"CurrentChapterLevel", "1"}, {"LastLevel", "\"ChapterLevel6\""}}},
        {"GameChapterAtIntMax",
         game,
         Multi({{"CurrentChapter", kMax}, {"LastLevel", "\"ChapterLevel2\""}}),
         "Stored \"CurrentChapter\" " + kMax + " ",
         {{"CurrentChapter", "2"}, {"CurrentChapterLevel", "1"}}},
        {"GameLastLevelIsTheBootScene",
         game,
         Multi({{"LastLevel", "\"Game\""}}),
         "Stored \"LastLevel\" \"Game\" ",
         {{"CurrentChapterLevel", "1"}, {"LastLevel", "\"ChapterLevel2\""}}},
        {"GameLastLevelOfAnotherFlow",
         game,
         Multi({{"LastLevel", "\"Level3\""}}),
         "Stored \"LastLevel\" \"Level3\" ",
         {{"CurrentChapterLevel", "1"}, {"LastLevel", "\"ChapterLevel2\""}}},
        {"GameLastLevelOfAnotherSlot",
         game,
         Multi({{"LastLevel", "\"ChapterLevel5\""}}),
         "Stored \"LastLevel\" \"ChapterLevel5\" ",
         {{"CurrentChapterLevel", "1"}, {"LastLevel", "\"ChapterLevel2\""}}},
        {"GameFakeLevelBelowOne",
         game,
         Multi({{"FakeLevel", "-7"}}),
         "Stored \"FakeLevel\" -7 ",
         {{"FakeLevel", "2"}}},
        {"GameFakeLevelAtIntMax",
         game,
         Multi({{"FakeLevel", kMax}}),
         "",
         {{"FakeLevel", kMax}, {"CurrentChapterLevel", "1"}}},
        {"GameCurrencyAtIntMax", game, Multi({{"Currency", kMax}}), "", {{"Currency", kMax}}},
        {"GameCurrencyBelowZero",
         game,
         Multi({{"Currency", "-50"}}),
         "Stored \"Currency\" -50 ",
         {{"Currency", "4"}}},
        // The single-scene flow (the same shape of chapters).
        {"MonoSlotBelowZero",
         mono,
         Mono({{"CurrentChapterLevel", "-3"}}),
         "Stored \"CurrentChapterLevel\" -3 ",
         {{"CurrentChapterLevel", "1"}, {"FakeLevel", "2"}}},
        {"MonoSlotPastItsChapter",
         mono,
         Mono({{"CurrentChapter", "1"}, {"CurrentChapterLevel", "99"}}),
         "Stored \"CurrentChapterLevel\" 99 ",
         {{"CurrentChapter", "2"}, {"CurrentChapterLevel", "0"}}},
        {"MonoChapterFarPastTheEnd",
         mono,
         Mono({{"CurrentChapter", "50"}}),
         "Stored \"CurrentChapter\" 50 ",
         {{"CurrentChapter", "2"}, {"CurrentChapterLevel", "1"}}},
        {"MonoChapterBelowZero",
         mono,
         Mono({{"CurrentChapter", "-9"}}),
         "Stored \"CurrentChapter\" -9 ",
         {{"CurrentChapter", "0"}, {"CurrentChapterLevel", "1"}}},
        {"MonoFakeLevelZero",
         mono,
         Mono({{"FakeLevel", "0"}}),
         "Stored \"FakeLevel\" 0 ",
         {{"FakeLevel", "2"}}},
        {"MonoFakeLevelAtIntMax", mono, Mono({{"FakeLevel", kMax}}), "", {{"FakeLevel", kMax}}},
        {"MonoCurrencyAtIntMax", mono, Mono({{"Currency", kMax}}), "", {{"Currency", kMax}}},
        // The main flow (24 levels).
        {"MainCurrentLevelBelowZero",
         "",
         Main({{"CurrentLevel", "-5"}}),
         "Stored \"CurrentLevel\" -5 ",
         {{"CurrentLevel", "2"}}},
        {"MainCurrentLevelAtIntMax", "", Main({{"CurrentLevel", kMax}}), "", {{"CurrentLevel", kMax}}},
        // Past the authored levels a start counts one on as well (31), then the win (32).
        {"MainReplayLevelPastTheLevels",
         "",
         Main({{"CurrentLevel", "30"}, {"ActualCurrentLevel", "999"}}),
         "Stored \"ActualCurrentLevel\" 999 ",
         {{"CurrentLevel", "32"}}},
        {"MainReplayLevelBelowZero",
         "",
         Main({{"CurrentLevel", "30"}, {"ActualCurrentLevel", "-4"}}),
         "Stored \"ActualCurrentLevel\" -4 ",
         {{"CurrentLevel", "32"}}},
        {"MainCurrencyAtIntMax", "", Main({{"Currency", kMax}}), "", {{"Currency", kMax}}},
        {"MainCurrencyBelowZero", "", Main({{"Currency", "-100"}}), "Stored \"Currency\" -100 ", {}},
        // The steering setting (0 to 2) reads as normal.
        {"MainSteeringStepPastHigh",
         "",
         Main({{"SteeringSensitivity", "7"}}),
         "Stored \"SteeringSensitivity\" 7 ",
         {{"SteeringSensitivity", "1"}}},
        {"GameSteeringStepBelowLow",
         game,
         Multi({{"SteeringSensitivity", "-1"}}),
         "Stored \"SteeringSensitivity\" -1 ",
         {{"SteeringSensitivity", "1"}}},
        // The ball wears the free first skin instead of a worn one that is
        // not on sale or not owned, and a bought id this build does not sell
        // is ignored; both stay in the store for a build that sells them.
        {"MonoWornSkinNotOnSale",
         mono,
         Mono({{"ShopEquippedSkin", "\"dragon\""}}),
         "Stored \"ShopEquippedSkin\" \"dragon\" is not a skin on sale (kept in the store); using \"lime\" "
         "instead.",
         {{"ShopEquippedSkin", "\"dragon\""}},
         true},
        {"MainWornSkinNotOwned",
         "",
         Main({{"ShopEquippedSkin", "\"sky\""}, {"ShopOwnedSkins", "\"bubblegum\""}}),
         "Stored \"ShopEquippedSkin\" \"sky\" is not an owned skin",
         {{"ShopEquippedSkin", "\"sky\""}, {"ShopOwnedSkins", "\"bubblegum\""}},
         true},
        {"MainOwnedSkinNotOnSale",
         "",
         Main({{"ShopOwnedSkins", "\"dragon,bubblegum\""}, {"ShopEquippedSkin", "\"bubblegum\""}}),
         "Stored \"ShopOwnedSkins\" \"dragon,bubblegum\" ",
         {{"ShopOwnedSkins", "\"dragon,bubblegum\""}, {"ShopEquippedSkin", "\"bubblegum\""}},
         true},
        // The daily gift: a streak day outside 1 to 7 starts the streak again,
        // a last day that is not a day counts as no claim yet; the bot's claim
        // then pays day 1.
        {"MainGiftStreakPastTheWeek",
         gift,
         Main({{"DailyGiftLastDay", "\"2026-12-24\""}, {"DailyGiftStreak", "99"}}),
         "Stored \"DailyGiftStreak\" 99 ",
         {{"DailyGiftLastDay", "\"2026-12-25\""}, {"DailyGiftStreak", "1"}}},
        {"MainGiftStreakZero",
         gift,
         Main({{"DailyGiftLastDay", "\"2026-12-24\""}, {"DailyGiftStreak", "0"}}),
         "Stored \"DailyGiftStreak\" 0 ",
         {{"DailyGiftLastDay", "\"2026-12-25\""}, {"DailyGiftStreak", "1"}}},
        {"MainGiftLastDayNotADay",
         gift,
         Main({{"DailyGiftLastDay", "\"yesterday\""}, {"DailyGiftStreak", "3"}}),
         "Stored \"DailyGiftLastDay\" \"yesterday\" ",
         {{"DailyGiftLastDay", "\"2026-12-25\""}, {"DailyGiftStreak", "1"}}},
        {"MainGiftLastDayNotInTheCalendar",
         gift,
         Main({{"DailyGiftLastDay", "\"2026-02-30\""}, {"DailyGiftStreak", "2"}}),
         "Stored \"DailyGiftLastDay\" \"2026-02-30\" ",
         {{"DailyGiftLastDay", "\"2026-12-25\""}, {"DailyGiftStreak", "1"}}},
        // Unclaimed: the start screen's gift button reads the day every frame.
        {"MainGiftLastDayNotADayUnclaimed",
         "",
         Main({{"DailyGiftLastDay", "\"soon\""}}),
         "Stored \"DailyGiftLastDay\" \"soon\" ",
         {}},
    };
}

int CountLines(const std::string& text, const std::string& start) {
    int n = 0;
    for (size_t at = 0; (at = text.find(start, at)) != std::string::npos; at += start.size())
        if (at == 0 || text[at - 1] == '\n') ++n;
    return n;
}

struct OddStoredValue : ScratchDir, ::testing::WithParamInterface<OddCase> {};

}  // namespace

TEST_P(OddStoredValue, BecomesTheNearestValidOneWithOneWarningAndTheLevelIsWon) {
    const OddCase& c = GetParam();
    const fs::path data = dir / "data";
    fs::create_directories(data);
    {
        auto p = platform::Prefs::Open((data / "prefs.db").string());
        for (const auto& [k, v] : c.stored) {
            if (v.front() == '"')
                p->SetString(k, v.substr(1, v.size() - 2));
            else
                p->SetInt(k, static_cast<int>(std::stoll(v)));
        }
    }
    const GloopaRun r = Run(std::string("--headless --autoplay --levels 1 --max-seconds 120 ") + c.flags +
                            " --data-dir " + data.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json j = r.Summary();
    EXPECT_EQ(j["won"], 1) << "the level is played and won\n" << r.err;
    EXPECT_EQ(j["errors"], 0);
    EXPECT_EQ(CountLines(r.err, "[warning] Stored \""), c.warning.empty() ? 0 : 1) << r.err;
    if (!c.warning.empty()) {
        EXPECT_EQ(CountLines(r.err, "[warning] " + c.warning), 1) << r.err;
    }

    auto p = platform::Prefs::OpenForReading((data / "prefs.db").string());
    for (const auto& [k, v] : c.after) {
        const std::string saved =
            v.front() == '"' ? "\"" + p->GetString(k, "?") + "\"" : std::to_string(p->GetInt(k, INT_MIN));
        EXPECT_EQ(saved, v) << k;
    }
    EXPECT_GE(p->GetInt("Currency", -1), 0);
    EXPECT_EQ(p->GetInt("Currency", -1), j["coins"].get<int>()) << "the balance saved is the one shown";

    // The next start reads what was saved: nothing odd is left to warn about,
    // unless the odd value was kept.
    const GloopaRun again = Run(std::string("--headless --autoplay --levels 1 --max-seconds 120 ") + c.flags +
                                " --data-dir " + data.string());
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.Summary()["won"], 1);
    EXPECT_EQ(CountLines(again.err, "[warning] Stored \""), c.kept ? 1 : 0) << again.err;
    if (c.kept) {
        EXPECT_EQ(CountLines(again.err, "[warning] " + c.warning), 1) << again.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OddStoredValue, ::testing::ValuesIn(Cases()),
                         [](const auto& tp) { return std::string(tp.param.name); });
