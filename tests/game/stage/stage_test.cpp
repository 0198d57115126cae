// Stages: started once, ended only below their height, the next stage started
// at once, the end stage closed for good.
#include "game/stage/stage.h"

#include "game/ball/ball_movement.h"
#include "game/game_fixture.h"
#include "game/progress/level.h"

namespace {

using Gloopa::Stage;
using platform::Vec3;

// Builds levels of any length and calls the stage methods directly, with the ball placed by hand,
// so no physics decides when a stage is left. Build() has to come first in each test: it creates
// the stages and the ball and begins recording only after the load. Tests then compare the
// recorded start and end events with the stages' own flags.
class StageTest : public game_testing::GameFixture {
  public:
    std::vector<Stage*> stages;
    platform::Transform* ball = nullptr;

    /// A level of stages 8 units apart (heights 0, -8, ...), the last one the end stage.
    void Build(int count) {
        // count is captured by value, since the builder is stored and run later by LoadNow().
        scenes["Test"] = [this, count](platform::World& w, platform::Scene& s) {
            platform::SceneObject* level = w.CreateObjectIn(s, "Level");
            for (int i = 0; i < count; ++i) {
                platform::SceneObject* o =
                    w.CreateObjectIn(s, "Stage" + std::to_string(i + 1), level->transform());
                o->transform()->SetPosition(Vec3(0, -8.f * i, 0));
                auto* st = o->AddComponent<Stage>();
                st->isEndStage = i == count - 1;
                stages.push_back(st);
            }
            level->AddComponent<Gloopa::Level>();
            platform::SceneObject* b = w.CreateObjectIn(s, "Ball");
            b->AddComponent<Gloopa::BallMovement>();
            ball = b->transform();
        };
        LoadNow("Test");
        Frames(1);
        Record(Stage::OnStageStarted);
        Record(Stage::OnStageEnded);
    }
    void BallAt(float y) { ball->SetPosition(Vec3(0, y, -4)); }
    // Gives the first argument of each recorded event, in the order raised. Objects are recorded
    // by name in quotes, which is why the expected strings carry escaped quotes.
    std::vector<std::string> Names(const std::string& event) const {
        std::vector<std::string> out;
        for (auto& r : Of(event)) out.push_back(r.args.at(0));
        return out;
    }
};

TEST_F(StageTest, HeightAndOrderAreTakenFromTheLevel) {
    Build(3);
    EXPECT_EQ(stages[1]->stageHeight(), -8.f);
    EXPECT_EQ(Gloopa::Level::Stages(), stages);
    // Nothing in Build() assigns the player, so the stage must have found the ball itself.
    EXPECT_EQ(stages[0]->player.Get(), ball);
}

TEST_F(StageTest, StartsOnlyOnce) {
    Build(2);
    for (int i = 0; i < 3; ++i) stages[0]->StageStarted();
    // The form that takes an argument obeys the same guard; all four calls together give one
    // event.
    stages[0]->StageStarted(nullptr);
    EXPECT_EQ(Names("Stage.OnStageStarted"), (std::vector<std::string>{"\"Stage1\""}));
    EXPECT_TRUE(stages[0]->started);
}

struct EndCase {
    float ballY;
    bool ends;
};

class StageEndTest : public StageTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(StageEndTest, EndsOnlyWhenTheBallIsBelowItsHeight) {
    const EndCase& c = GetParam();
    Build(3);
    BallAt(c.ballY);
    // The stage was never started here and ends all the same: the ball's height decides, not the
    // started flag.
    stages[0]->StageEnded();
    EXPECT_EQ(Count("Stage.OnStageEnded"), c.ends ? 1 : 0);
    EXPECT_EQ(stages[0]->ended, c.ends);
    // Ending starts the following stage at once, before the ball reaches it.
    EXPECT_EQ(stages[1]->started, c.ends);
}

INSTANTIATE_TEST_SUITE_P(Heights, StageEndTest,
                         ::testing::Values(EndCase{0.5f, false}, EndCase{0.f, false},  // equal is not below
                                           EndCase{-0.01f, true}));

TEST_F(StageTest, EndingStartsTheNextStageAndEndingAgainRestartsNothing) {
    Build(3);
    stages[0]->StageStarted();
    BallAt(-1);
    stages[0]->StageEnded();
    stages[0]->StageEnded();  // came back into the probe and left below again
    // An ordinary stage may end again and reports it each time. The next stage is guarded by its
    // own start, so the second end neither restarts Stage2 nor moves on to Stage3.
    EXPECT_EQ(Names("Stage.OnStageEnded"), (std::vector<std::string>{"\"Stage1\"", "\"Stage1\""}));
    EXPECT_EQ(Names("Stage.OnStageStarted"), (std::vector<std::string>{"\"Stage1\"", "\"Stage2\""}));
    EXPECT_FALSE(stages[2]->started);
}

TEST_F(StageTest, EndStageEndsOnceAndStartsNothing) {
    Build(2);
    // Well below the end stage's height of -8, so height cannot be what blocks the second call;
    // unlike an ordinary stage, the end stage reports its end once.
    BallAt(-20);
    stages[1]->StageEnded();
    stages[1]->StageEnded();
    EXPECT_EQ(Names("Stage.OnStageEnded"), (std::vector<std::string>{"\"Stage2\""}));
    EXPECT_EQ(Count("Stage.OnStageStarted"), 0);
}

TEST_F(StageTest, StageOutsideTheLevelStartsNothingWhenItEnds) {
    Build(2);
    platform::SceneObject* loose = world->CreateObject("Loose");
    // Placed above the ball, which is later put at 0, so the stage does end. The level does not
    // list it, so there is no following stage to start.
    loose->transform()->SetPosition(Vec3(0, 5, 0));
    auto* st = loose->AddComponent<Stage>();
    BallAt(0);
    st->StageEnded();
    EXPECT_EQ(Names("Stage.OnStageEnded"), (std::vector<std::string>{"\"Loose\""}));
    EXPECT_EQ(Count("Stage.OnStageStarted"), 0);
}

}  // namespace
