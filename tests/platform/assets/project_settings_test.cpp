/*
 * Loads the project's real settings file and checks what it yields once applied, then feeds faulty
 * JSON to the parser. Names and tags are looked up through the static Layers functions, the build
 * list through the world and collisions through the settings object. The first test therefore
 * depends on the contents of the assets folder and must be updated along with it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/assets/asset_database.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"

using namespace platform;

TEST(ProjectSettings, ProjectFileGivesBuildListLayersTagsAndMatrix) {
    AssetDatabase db(GLOOPA_SOURCE_DIR "/assets");
    ProjectSettings s;
    ASSERT_EQ(db.LoadSettings(s).message(), "");
    World world;
    // The lookups by name below come after this call because it passes the loaded settings on to
    // the world and the layer tables.
    s.Apply(world);

    EXPECT_EQ(world.BuildIndexOf("Splash"), 0);
    EXPECT_EQ(world.BuildIndexOf("Boot"), 1);
    EXPECT_EQ(world.BuildIndexOf("Level1"), 2);
    for (auto [name, index] : {std::pair{"Default", 0},
                               {"UI", 5},
                               {"NoCollision", 8},
                               {"Debris", 9},
                               {"Ball", 10},
                               {"Stage", 11},
                               {"ShapeGate", 12}})
        EXPECT_EQ(Layers::NameToLayer(name), index) << name;
    for (const char* tag :
         {"Player", "Spike", "Cushion", "Platform", "MainPivot", "Debris", "CanvasCamera", "Coin"})
        EXPECT_TRUE(Layers::IsKnownTag(tag)) << tag;

    const int noCollision = 8, debris = 9;
    // These are the seven named layers checked above; NoCollision ignores each of them, itself
    // included.
    for (int l : {0, 5, 8, 9, 10, 11, 12}) EXPECT_FALSE(s.LayersCollide(noCollision, l)) << l;
    EXPECT_FALSE(s.LayersCollide(debris, debris));
    EXPECT_TRUE(s.LayersCollide(debris, 0));
    // Ball and Stage: a pair the file does not list as ignored collides.
    EXPECT_TRUE(s.LayersCollide(10, 11));
    // Bits 0, 5 and 8 to 12 are cleared, which leaves 0xFFFFE0DE. The bits of unnamed layers stay
    // set.
    EXPECT_EQ(s.CollisionMask(noCollision), 0xFFFFFFFFu & ~((1u << 0) | (1u << 5) | (1u << 8) | (1u << 9) |
                                                            (1u << 10) | (1u << 11) | (1u << 12)))
        << "unnamed layers are not part of \"*\"";
    EXPECT_EQ(s.CollisionMask(debris) & ((1u << 8) | (1u << 9)), 0u);
}

TEST(ProjectSettings, ErrorsNameTheFileAndPlace) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"layers": ["Default", "Ball"], "layerCollisionIgnore": [["Ball", "Lava"]]})",
         "s.json#/layerCollisionIgnore/0/1: unknown layer 'Lava'"},
        {R"({"layers": ["Default"], "layerCollisionIgnore": [["Default"]]})",
         "s.json#/layerCollisionIgnore/0: expected a pair of layer names"},
        {R"({"layers": ["Ball"]})", "s.json#/layers/0: layer 0 must be \"Default\""},
        {R"({"tags": ["Player", "Player"]})", "s.json#/tags/1: 'Player' is listed twice"},
        {R"({"buildList": ["A", 3]})", "s.json#/buildList/1: expected a string"},
        {R"({"bulidList": []})", "s.json#/bulidList: unknown key 'bulidList'"},
    };
    for (const Case& c : cases) {
        ProjectSettings s;
        // "s.json" is just the name put in front of messages; no such file is read. The whole
        // message is compared, so any change of wording shows up here.
        EXPECT_EQ(ProjectSettings::FromJson(Json::parse(c.json), "s.json", s).message(), c.expected)
            << c.json;
    }
    Json tooMany = {{"layers", Json::array()}};
    tooMany["layers"].push_back("Default");
    // "Default" plus L1 to L32 makes 33 names, one more than the 32 bits of a collision mask can
    // hold.
    for (int i = 1; i < 33; ++i) tooMany["layers"].push_back("L" + std::to_string(i));
    ProjectSettings s;
    EXPECT_EQ(ProjectSettings::FromJson(tooMany, "s.json", s).message(),
              "s.json#/layers: at most 32 layers (got 33)");
}
