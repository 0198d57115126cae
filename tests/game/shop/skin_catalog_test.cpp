// The shop's data file: the shipped one is complete, and every kind of bad
// entry is left out with one error that names the file and the JSON pointer.
#include "game/shop/skin_catalog.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "game/game_fixture.h"

using Gloopa::Shop::SkinCatalog;

namespace {

// Used in the tests of bad data as the name that starts each error; their documents are built in
// memory and passed in already parsed.
constexpr const char* kFile = "assets/data/shop.json";

// Returns a fresh value on each call, so a test can change its copy. At price 0 it can lead the
// list, which keeps the first place free of errors of its own.
nlohmann::json Free() {
    return nlohmann::json::parse(
        R"({"id": "lime", "name": "Lime", "price": 0, "colors": {"main": "#4BE37A", "shadow": "#17A35C", "rim": "#E4FFEF"}})");
}

// One faulty skin and where its error must point. The place ends in ": ", so "/skins/1: " does not
// also accept an error at "/skins/1/id: ".
struct BadEntry {
    const char* what;
    const char* entry;  // the second skin of the file
    const char* place;  // the pointer the error must name
};

// Each row must give exactly one error, so a new row should break one rule. For a missing key the
// pointer names the place where it should have been. The misspelt row has no "price" either, yet
// the one error expected is at "prise". The used id clashes with the "lime" of the first skin,
// "#GG0000" has digits that are not hexadecimal, and 99999999999 is beyond a 32-bit integer, whose
// largest value is 2147483647.
const BadEntry kBad[] = {
    {"not an object", R"(12)", "/skins/1: "},
    {"no id",
     R"({"name": "A", "price": 5, "colors": {"main": "#FF0000", "shadow": "#AA0000", "rim": "#FFFFFF"}})",
     "/skins/1/id: "},
    {"id with spaces",
     R"({"id": "Big Red", "name": "A", "price": 5, "colors": {"main": "#FF0000", "shadow": "#AA0000", "rim": "#FFFFFF"}})",
     "/skins/1/id: "},
    {"id already used",
     R"({"id": "lime", "name": "A", "price": 5, "colors": {"main": "#FF0000", "shadow": "#AA0000", "rim": "#FFFFFF"}})",
     "/skins/1/id: "},
    {"no name",
     R"({"id": "a", "price": 5, "colors": {"main": "#FF0000", "shadow": "#AA0000", "rim": "#FFFFFF"}})",
     "/skins/1/name: "},
    {"negative price",
     R"({"id": "a", "name": "A", "price": -5, "colors": {"main": "#FF0000", "shadow": "#AA0000", "rim": "#FFFFFF"}})",
     "/skins/1/price: "},
    {"fractional price",
     R"({"id": "a", "name": "A", "price": 2.5, "colors": {"main": "#FF0000", "shadow": "#AA0000", "rim": "#FFFFFF"}})",
     "/skins/1/price: "},
    {"price as text",
     R"({"id": "a", "name": "A", "price": "5", "colors": {"main": "#FF0000", "shadow": "#AA0000", "rim": "#FFFFFF"}})",
     "/skins/1/price: "},
    {"huge price",
     R"({"id": "a", "name": "A", "price": 99999999999, "colors": {"main": "#FF0000", "shadow": "#AA0000", "rim": "#FFFFFF"}})",
     "/skins/1/price: "},
    {"no colours", R"({"id": "a", "name": "A", "price": 5})", "/skins/1/colors: "},
    {"a colour missing",
     R"({"id": "a", "name": "A", "price": 5, "colors": {"main": "#FF0000", "rim": "#FFFFFF"}})",
     "/skins/1/colors/shadow: "},
    {"a colour that is no colour",
     R"({"id": "a", "name": "A", "price": 5, "colors": {"main": "#GG0000", "shadow": "#AA0000", "rim": "#FFFFFF"}})",
     "/skins/1/colors/main: "},
    {"misspelt key",
     R"({"id": "a", "name": "A", "prise": 5, "colors": {"main": "#FF0000", "shadow": "#AA0000", "rim": "#FFFFFF"}})",
     "/skins/1/prise: "},
    {"unknown eye style",
     R"({"id": "a", "name": "A", "price": 5, "colors": {"main": "#FF0000", "shadow": "#AA0000", "rim": "#FFFFFF"}, "face": {"eyes": "square"}})",
     "/skins/1/face/eyes: "},
    {"mouth as a number",
     R"({"id": "a", "name": "A", "price": 5, "colors": {"main": "#FF0000", "shadow": "#AA0000", "rim": "#FFFFFF"}, "face": {"mouth": 3}})",
     "/skins/1/face/mouth: "},
    {"bad death colour",
     R"({"id": "a", "name": "A", "price": 5, "colors": {"main": "#FF0000", "shadow": "#AA0000", "rim": "#FFFFFF"}, "dead": {"main": "grey", "shadow": "#AA0000", "rim": "#FFFFFF"}})",
     "/skins/1/dead/main: "},
    {"trail far too wide",
     R"({"id": "a", "name": "A", "price": 5, "colors": {"main": "#FF0000", "shadow": "#AA0000", "rim": "#FFFFFF"}, "trail": {"width": 10}})",
     "/skins/1/trail/width: "},
};

}  // namespace

TEST(SkinCatalog, EachBadEntryIsLeftOutWithOneErrorNamingFileAndPointer) {
    for (const BadEntry& c : kBad) {
        SCOPED_TRACE(c.what);
        nlohmann::json doc = {{"skins", {Free(), nlohmann::json::parse(c.entry)}}};
        // A good entry after the bad one is still read.
        nlohmann::json after = Free();
        // A second "lime" would be refused as a used id and add an error of its own. The changed
        // price shows that this entry's own values are read.
        after["id"] = "later";
        after["price"] = 30;
        doc["skins"].push_back(after);
        std::vector<std::string> errors;
        const SkinCatalog cat = SkinCatalog::FromJson(doc, kFile, errors);
        // Stops the test here if the count is wrong, since errors[0] must exist for the next
        // check.
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 can match only at the start, so this asks whether the error begins
        // with, for example, "assets/data/shop.json#/skins/1/id: ". The wording after that is left
        // open.
        EXPECT_EQ(errors[0].rfind(std::string(kFile) + "#" + c.place, 0), 0u) << errors[0];
        ASSERT_EQ(cat.skins().size(), 2u);
        EXPECT_EQ(cat.skins()[0].id, "lime");
        // The gap closes: "later" is third in the file and second in the catalogue, so an index in
        // an error is a place in the file and not in skins().
        EXPECT_EQ(cat.skins()[1].id, "later");
        EXPECT_EQ(cat.skins()[1].price, 30);
    }
}

TEST(SkinCatalog, AFileWithoutAFreeFirstSkinOrWithoutAListStillHasTheClassicLook) {
    std::vector<std::string> errors;
    nlohmann::json paid = Free();
    paid["price"] = 10;
    // The one skin costs 10 and is refused, yet the catalogue still holds one skin at price 0, so
    // Default() has something to return.
    const SkinCatalog a = SkinCatalog::FromJson({{"skins", {paid}}}, kFile, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(std::string(kFile) + "#/skins/0/price: ", 0), 0u) << errors[0];
    ASSERT_EQ(a.skins().size(), 1u);
    EXPECT_EQ(a.Default().price, 0);

    // Every paid skin before the first free one is left out, one error each;
    // the free one leads and the paid skins after it stay on sale.
    errors.clear();
    // All three are copies at price 10 and differ only in id. What decides their fate is their
    // place before or after the free skin.
    nlohmann::json paid1 = paid, paid2 = paid, after = paid;
    paid1["id"] = "paid1";
    paid2["id"] = "paid2";
    after["id"] = "after";
    const SkinCatalog c = SkinCatalog::FromJson({{"skins", {paid1, paid2, Free(), after}}}, kFile, errors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind(std::string(kFile) + "#/skins/0/price: ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind(std::string(kFile) + "#/skins/1/price: ", 0), 0u) << errors[1];
    ASSERT_EQ(c.skins().size(), 2u);
    EXPECT_EQ(c.Default().id, "lime");
    EXPECT_EQ(c.skins()[1].id, "after");

    errors.clear();
    // The list is missing and an unknown key stands in its place, but only the missing list is
    // reported. Here the whole message is compared, wording included.
    const SkinCatalog b = SkinCatalog::FromJson({{"skin", 3}}, kFile, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], std::string(kFile) + "#/skins: expected a list of skins");
    ASSERT_EQ(b.skins().size(), 1u);
    EXPECT_EQ(b.Default().price, 0);
}

struct ShippedShop : game_testing::GameFixture {};

TEST_F(ShippedShop, HoldsAtLeastTwelveDistinctSkinsTheFirstFreeAndReadsWithoutErrors) {
    // The count may already hold errors from before, so the test compares it with its value just
    // before the catalogue is read.
    const int errorsBefore = platform::Log::ErrorCount();
    // Must stay a reference: the last check compares its address with that of a second call.
    const SkinCatalog& cat = SkinCatalog::Shipped();
    EXPECT_EQ(platform::Log::ErrorCount(), errorsBefore) << (logLines.empty() ? "" : logLines.back());
    ASSERT_GE(cat.skins().size(), 12u);
    EXPECT_EQ(cat.skins()[0].price, 0);
    // Sets drop duplicates, so a set as large as the skin list proves that no id or name is used
    // twice.
    std::set<std::string> ids, names;
    for (const auto& s : cat.skins()) {
        ids.insert(s.id);
        names.insert(s.name);
        // Skips the first skin by address, which works because s is a reference into the list; a
        // copy would have an address of its own.
        if (&s != &cat.skins()[0]) {
            EXPECT_GT(s.price, 0) << s.id;
        }
    }
    EXPECT_EQ(ids.size(), cat.skins().size());
    EXPECT_EQ(names.size(), cat.skins().size());
    // Read once per world: the same catalogue again.
    EXPECT_EQ(&SkinCatalog::Shipped(), &cat);
}
