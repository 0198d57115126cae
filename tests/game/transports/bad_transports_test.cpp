// Transports authored without the parts they need: one warning each, naming
// the scene file and the element, and the element leaves the ball alone.
#include <functional>

#include "game/machines/jelly_machine_tube.h"
#include "game/machines/jelly_machine_tube_enter.h"
#include "game/stage/shape_gates/slime_door.h"
#include "game/transports/pipe_path.h"
#include "game/transports/transport_fixture.h"
#include "platform/physics/collider.h"

namespace {

using platform::SceneObject;
using platform::Vec3;

// Builds incomplete transports one after another and checks that each logs its one warning and
// never takes the ball. Each table row either adds components to a bare trigger box or breaks a
// shipped template, and the loop then touches the ball to the spot where it stands. All the rows
// share one world and one ball, so each round first clears the recorded log lines and events, and
// last destroys what it built.
class BadTransportTest : public game_testing::TransportWorld {
  public:
    SceneObject* Trigger(const std::string& name) {
        SceneObject* o = world->CreateObject(name);
        o->transform()->SetPosition(Vec3(0, 2, 0));
        auto* box = o->AddComponent<platform::BoxCollider>();
        box->isTrigger = true;
        box->size = Vec3(2);
        return o;
    }
};

TEST_F(BadTransportTest, EachMissingPartIsOneWarningAndNoPassage) {
    struct Row {
        const char* name;
        std::function<void(BadTransportTest&)> build;
        const char* warning;
    };
    const Row rows[] = {
        {"pipe without a path",
         [](BadTransportTest& t) { t.Trigger("Pipe")->AddComponent<Gloopa::Pipe>()->isEntrancePipe = true; },
         "assets/scenes/Test.json: Pipe: pipe has no PipePath"},
        {"pipe path of one point",
         [](BadTransportTest& t) {
             SceneObject* o = t.Make("transports/pipe_entrance", Vec3(0, 2, 0));
             // The template brings its own PipePath, so only the number of points is at fault
             // here.
             o->GetComponent<Gloopa::PipePath>()->points = {Vec3(0)};
         },
         "assets/scenes/Test.json: PipeEntrance(Clone): pipe path needs at least two distinct points"},
        {"tube without an exit",
         [](BadTransportTest& t) {
             SceneObject* tube = t.world->CreateObject("Tube");
             tube->AddComponent<Gloopa::JellyMachineTube>();
             SceneObject* mouth = t.Trigger("Mouth");
             // The ball touches the mouth, but the warning is expected under the name of the
             // parent, Tube.
             mouth->transform()->SetParent(tube->transform(), true);
             mouth->AddComponent<Gloopa::JellyMachineTubeEnter>();
         },
         "assets/scenes/Test.json: Tube: machine tube has no exit"},
        {"hatch without a shape door",
         [](BadTransportTest& t) { t.Trigger("Hatch")->AddComponent<Gloopa::HatchTransition>(); },
         "assets/scenes/Test.json: Hatch: hatch has no SlimeDoor"},
        {"wall hole without a shape door",
         [](BadTransportTest& t) { t.Trigger("Hole")->AddComponent<Gloopa::WallHoleTransition>(); },
         "assets/scenes/Test.json: Hole: wall hole has no SlimeDoor"},
        {"wall hole without its points",
         [](BadTransportTest& t) {
             SceneObject* o = t.Trigger("Hole");
             // With the door in place the warning of the row above does not apply, which leaves
             // the two missing children as the only fault.
             o->AddComponent<Gloopa::SlimeDoor>();
             o->AddComponent<Gloopa::WallHoleTransition>();
         },
         "assets/scenes/Test.json: Hole: wall hole needs the children \"Point Entry\" and \"Point Exit\""},
    };
    Gloopa::BallMovement* ball = MakeBall(Vec3(40, 2, 0));
    // A wall hole ignores a ball with side 0 anyway, so a side is set to rule that out as the
    // reason why nothing happens.
    ball->side = 1.f;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        logLines.clear();
        raised.clear();
        r.build(*this);
        Frames(1);
        int warnings = 0;
        // rfind with position 0 is a prefix test: the line must begin with the warning, and
        // whatever follows it is ignored.
        for (const std::string& l : logLines) warnings += l.rfind(r.warning, 0) == 0 ? 1 : 0;
        EXPECT_EQ(warnings, 1) << (logLines.empty() ? "no log line" : logLines.back());
        // Together with the count above, this rules out any further log line, whatever its text.
        EXPECT_EQ(logLines.size(), 1u);
        // From the second row on, the ball is still about where the last row left it, so the trip
        // away that Touch makes is what gives the new trigger an entry to see.
        Touch(ball, Vec3(0, 2, 0));
        Seconds(0.3f);
        // The message is evaluated only when the check fails, and then the list has a front
        // element.
        EXPECT_TRUE(raised.empty()) << raised.front().event;
        EXPECT_FALSE(ball->movingThroughPipes);
        // Every row builds at the same spot, so the old transport must be gone before the next one
        // is built. The ball is the one root object kept.
        for (SceneObject* o : world->ActiveScene()->GetRootGameObjects())
            if (o != ball->gameObject()) platform::Destroy(o);
        Frames(1);
    }
}

}  // namespace
