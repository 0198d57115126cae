// The authored scenes: the start-up chain and the shape of every level tower.
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/ball/ball_movement.h"
#include "game/game_fixture.h"
#include "game/interface/canvas_manager.h"
#include "game/progress/game_manager.h"
#include "game/progress/level.h"
#include "game/stage/floor_breakable.h"
#include "game/stage/gameplay_manager.h"
#include "game/stage/shape_gates/slime_door.h"
#include "game/stage/stage.h"
#include "game/stage/triggers/door.h"
#include "game/transports/hatch_transition.h"
#include "platform/assets/project_settings.h"
#include "platform/physics/collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/physics.h"
#include "platform/ui/text_label.h"

namespace {

using platform::Vec3;

class SceneFilesTest : public game_testing::GameFixture {
  public:
    void SetUp() override {
        GameFixture::SetUp();
        Gloopa::GameManager::ResetStaticsForTests();
        UseSceneFiles();
        // The project's own build list, however many levels it holds.
        platform::ProjectSettings settings;
        if (platform::ProjectSettings::LoadFile(std::string(GLOOPA_SOURCE_DIR) + "/assets/settings.json",
                                                "settings.json", settings)
                .ok())
            world->SetBuildList(settings.buildList);
    }
    void TearDown() override {
        GameFixture::TearDown();
        Gloopa::GameManager::ResetStaticsForTests();
    }
    /// Tags of the colliders at a heading (degrees about the tower axis) on a ring.
    /// A platform that gives way in play (a door, a shape gate's lid, a
    /// breakable floor) reads as "Closed" instead.
    std::vector<std::string> TagsAt(float headingDeg, float y, float radius = 4.f) {
        const float a = headingDeg * 3.14159265f / 180.f;
        std::vector<std::string> tags;
        for (platform::Collider* c :
             platform::Physics::OverlapSphere(Vec3(radius * std::sin(a), y, radius * std::cos(a)), 0.3f))
            tags.push_back(GivesWay(c) ? "Closed" : c->tag());
        return tags;
    }
    static bool GivesWay(const platform::Collider* c) {
        return c->GetComponentInParent<Gloopa::Door>() || c->GetComponentInParent<Gloopa::FloorBreakable>() ||
               c->GetComponentInParent<Gloopa::SlimeDoor>();
    }
    /// Levels listed in the chapter table.
    int AuthoredLevelCount() {
        platform::Json doc;
        if (platform::Status st = assets().LoadJson("data/chapters.json", doc); !st.ok())
            ADD_FAILURE() << st.message();
        int n = 0;
        for (const auto& c : doc["chapters"]) n += static_cast<int>(c["levels"].size());
        return n;
    }
    /// Whether a hatch's trigger is at a heading on a ring.
    static bool HatchAt(float headingDeg, float y) {
        const float a = headingDeg * 3.14159265f / 180.f;
        for (platform::Collider* c :
             platform::Physics::OverlapSphere(Vec3(4.f * std::sin(a), y, 4.f * std::cos(a)), 0.3f))
            if (c->GetComponent<Gloopa::HatchTransition>()) return true;
        return false;
    }
    static bool Has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
};

TEST_F(SceneFilesTest, SplashLeadsThroughBootToTheSavedLevel) {
    const int errorsBefore = platform::Log::ErrorCount();
    LoadNow("Splash");
    Seconds(4.5f);  // the maker's logo: 1 s in, 2 s shown, 1 s out, then the load
    EXPECT_EQ(loads, (std::vector<std::string>{"Splash", "Boot", "Level2"}));
    EXPECT_EQ(Gloopa::GameManager::LevelCount, AuthoredLevelCount());
    EXPECT_EQ(Gloopa::GameManager::GetChapterNumber(5), 0);  // the first chapter holds six levels
    EXPECT_EQ(Gloopa::GameManager::GetChapterNumber(6), 1);
    EXPECT_EQ(platform::Log::ErrorCount(), errorsBefore) << (logLines.empty() ? "" : logLines.back());
}

std::vector<std::string> LevelScenesInBuildList() {
    platform::ProjectSettings settings;
    if (auto loaded = platform::ProjectSettings::LoadFile(
            std::string(GLOOPA_SOURCE_DIR) + "/assets/settings.json", "settings.json", settings);
        !loaded.ok())
        ADD_FAILURE() << loaded.message();
    std::vector<std::string> out;
    for (const std::string& n : settings.buildList)
        if (n.rfind("Level", 0) == 0 && n.size() > 5 && std::isdigit(static_cast<unsigned char>(n[5])))
            out.push_back(n);
    return out;
}

class LevelSceneTest : public SceneFilesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(LevelSceneTest, TowerOfStagesEndingInTheEndStage) {
    const int errorsBefore = platform::Log::ErrorCount();
    LoadNow(GetParam());
    ASSERT_EQ(platform::Log::ErrorCount(), errorsBefore) << (logLines.empty() ? "" : logLines.back());
    Frames(1);

    ASSERT_NE(Gloopa::BallMovement::Instance(), nullptr);
    EXPECT_TRUE(Gloopa::BallMovement::Instance()->CompareTag("Player"));
    ASSERT_NE(Gloopa::GameplayManager::Instance(), nullptr);
    EXPECT_TRUE(Gloopa::GameplayManager::Instance()->pivot);
    EXPECT_TRUE(Gloopa::GameplayManager::Instance()->pivotJoint);

    const std::vector<Gloopa::Stage*> stages = Gloopa::Level::Stages();
    ASSERT_GE(stages.size(), 5u);  // 4 to 7 stages and the end stage
    ASSERT_LE(stages.size(), 8u);
    int spikes = 0;
    for (size_t i = 0; i < stages.size(); ++i) {
        const Gloopa::Stage* s = stages[i];
        EXPECT_EQ(s->isEndStage, i + 1 == stages.size()) << s->name();
        if (i > 0) {
            EXPECT_LT(s->stageHeight(), stages[i - 1]->stageHeight());
        }
        if (s->isEndStage) continue;
        // The way down is open (or closed by something that opens in play, or a
        // hatch), and where the ball lands coming from above is not.
        const float y = s->stageHeight() - 0.25f;
        if (!HatchAt(s->autoplayHoleAngle, s->stageHeight() + 0.75f)) {
            EXPECT_FALSE(Has(TagsAt(s->autoplayHoleAngle, y), "Platform")) << s->name();
        }
        const float entry = i == 0 ? 180.f : stages[i - 1]->autoplayHoleAngle;
        const auto landing = TagsAt(entry, y);
        EXPECT_TRUE(Has(landing, "Platform") || Has(landing, "Cushion") || Has(landing, "Closed"))
            << s->name();
        EXPECT_FALSE(Has(TagsAt(entry, s->stageHeight() + 0.5f), "Spike")) << s->name();
        for (int t = 0; t < 12; ++t)
            spikes += Has(TagsAt(t * 30.f, s->stageHeight() + 0.5f), "Spike") ? 1 : 0;
    }
    // The first level a fresh profile plays ("Level2": the first game scene
    // asks for the level after the saved 0) teaches the drop alone; every
    // other one has spikes on at least half of its stages.
    if (GetParam() == "Level2")
        EXPECT_EQ(spikes, 0);
    else
        EXPECT_GE(spikes, (static_cast<int>(stages.size()) - 1) / 2);
}

INSTANTIATE_TEST_SUITE_P(BuildList, LevelSceneTest, ::testing::ValuesIn(LevelScenesInBuildList()));

class StartInLevelSceneTest : public SceneFilesTest, public ::testing::WithParamInterface<std::string> {};

// A run begun in a level scene (--scene LevelN) keeps the saved progress and
// goes on from it.
TEST_P(StartInLevelSceneTest, KeepsAndContinuesTheStoredProgress) {
    prefs().SetInt("CurrentLevel", 3);
    prefs().SetInt("ActualCurrentLevel", 3);
    LoadNow(GetParam());
    Frames(1);
    ASSERT_NE(Gloopa::GameManager::Instance.Get(), nullptr) << "the level scene carries the manager";
    EXPECT_EQ(Gloopa::GameManager::CurrentLevel, 3);
    EXPECT_GT(Gloopa::GameManager::LevelCount, 3);
    auto* screens = world->FindObjectOfType<Gloopa::CanvasManager>();
    ASSERT_NE(screens, nullptr);
    EXPECT_EQ(screens->levelLabel1->text, "Level " + GetParam().substr(5)) << "the level's own number";

    screens->NextLevelButtonPress();
    EXPECT_EQ(prefs().GetInt("CurrentLevel"), 4);
    Frames(1);
    EXPECT_EQ(ActiveSceneName(), "Level5");
    EXPECT_EQ(world->FindObjectsOfType<Gloopa::GameManager>().size(), 1u) << "the later copy removed itself";
}

INSTANTIATE_TEST_SUITE_P(BuildList, StartInLevelSceneTest, ::testing::ValuesIn(LevelScenesInBuildList()));

}  // namespace
