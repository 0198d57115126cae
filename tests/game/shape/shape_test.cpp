/*
 * Drives a ball's shape changes in a small hand-built world and checks which visuals show and
 * which updates are raised. ShapeWorld builds a ball tagged Player with one child per listed
 * shape, then starts recording the shaper's updates. Changes arrive by direct calls, number keys,
 * a requesting element or flasks, and the checks read both the visuals and the recorded
 * announcements. The first frame after Build brings the starting shape and its announcement, so
 * tests that count later updates clear the record after it. The last two tests look at objects
 * around the ball: a TV that hears the announcement, and a bubble that reads the ball's position.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game/ball/ball_visuals.h"
#include "game/ball/jelly_shape_changer.h"
#include "game/ball/jelly_shaper.h"
#include "game/game_fixture.h"
#include "game/shape/jelly_tv.h"
#include "game/shape/shape_bubble.h"
#include "game/shape/shift_flask.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/renderer.h"
#include "platform/ui/canvas.h"

using namespace platform;
using namespace Gloopa;

namespace {

// Indexed by the enum's integer value, so the order must match JellyShapeType. The TV test casts
// the other way, from 0, 1 and 2 back to the enum.
const char* const kShapeNames[] = {"Sphere", "Box", "Pyramid"};

// A ball with one visual per listed shape (renderer, face and trail each).
struct ShapeWorld : game_testing::GameFixture {
    SceneObject* ball = nullptr;
    JellyShaper* shaper = nullptr;
    // Kept in the order given to Build, which equals the enum order only if the shapes are listed
    // that way. Tests that use fixed indexes list them so.
    std::vector<BallVisuals*> visuals;

    void Build(std::initializer_list<JellyShapeType> shapes, JellyShapeType start = JellyShapeType::Sphere) {
        world->BeginBuild();
        ball = world->CreateObject("Ball");
        ball->SetTag("Player");
        shaper = ball->AddComponent<JellyShaper>();
        shaper->currentShape = start;
        for (JellyShapeType s : shapes) {
            SceneObject* o = world->CreateObject(kShapeNames[static_cast<int>(s)], ball->transform());
            o->AddComponent<SkinnedMeshRenderer>();
            auto* v = o->AddComponent<BallVisuals>();
            v->shapeType = s;
            v->face.Reset(world->CreateObject("Face", o->transform()));
            v->trail.Reset(world->CreateObject("Trail", o->transform()));
            visuals.push_back(v);
            shaper->slimeShapeObjects.push_back({s, o, v});
        }
        world->EndBuild();
        // Recording starts before the first frame, so the announcement of the starting shape is
        // caught and comes first in Updates().
        Record(JellyShaper::OnSlimeShapeUpdate);
    }
    // Shown and Hidden are not opposites: each needs renderer, face and trail to agree. A visual
    // with its renderer on and its face off is neither, so a half-switched shape fails both
    // checks.
    static bool Shown(const BallVisuals* v) {
        return v->renderer->enabled() && v->face->activeSelf() && v->trail->activeSelf();
    }
    static bool Hidden(const BallVisuals* v) {
        return !v->renderer->enabled() && !v->face->activeSelf() && !v->trail->activeSelf();
    }
    // First argument of each shaper update, in the order raised. Arguments are recorded as quoted
    // text, which is why Box is compared as "\"Box\"".
    std::vector<std::string> Updates() const {
        std::vector<std::string> out;
        for (auto& r : Of("JellyShaper.OnSlimeShapeUpdate")) out.push_back(r.args.at(0));
        return out;
    }
};

// Stands for another shape element raising the request.
struct Requester : JellyShapeChanger {
    void Ask(JellyShapeType s) { ChangeJellyShape(s); }
};

}  // namespace

TEST_F(ShapeWorld, StartSwitchesEntriesOnAndShowsOnlyTheStartingShape) {
    Build({JellyShapeType::Sphere, JellyShapeType::Box, JellyShapeType::Pyramid}, JellyShapeType::Box);
    // Switched off before the first frame, so that the start has something to undo; otherwise the
    // check below would pass without it.
    visuals[2]->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_TRUE(visuals[2]->gameObject()->activeSelf()) << "every entry's object is switched on at start";
    EXPECT_TRUE(Hidden(visuals[0]));
    EXPECT_TRUE(Shown(visuals[1]));
    EXPECT_TRUE(Hidden(visuals[2]));
    EXPECT_EQ(Updates(), std::vector<std::string>{"\"Box\""});
}

TEST_F(ShapeWorld, SequenceGoesSphereBoxPyramidAndRoundAgain) {
    Build({JellyShapeType::Sphere, JellyShapeType::Box, JellyShapeType::Pyramid});
    Frames(1);
    struct Step {
        JellyShapeType expected;
        int shownIndex;
    };
    for (Step s :
         {Step{JellyShapeType::Box, 1}, Step{JellyShapeType::Pyramid, 2}, Step{JellyShapeType::Sphere, 0}}) {
        shaper->ChangeShapeSequence();
        EXPECT_EQ(shaper->CurrentShape(), s.expected);
        // All three visuals are checked after each step, so a shape left showing from the step
        // before is caught. The third step is the wrap from Pyramid to index 0.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(visuals[i]), i == s.shownIndex) << kShapeNames[i];
    }
    EXPECT_EQ(Updates(), (std::vector<std::string>{"\"Sphere\"", "\"Box\"", "\"Pyramid\"", "\"Sphere\""}));
}

TEST_F(ShapeWorld, NumberKeysPickTheShapeAndTheLastKeyOfAFrameWins) {
    Build({JellyShapeType::Sphere, JellyShapeType::Box, JellyShapeType::Pyramid});
    Frames(1);
    struct Case {
        std::vector<Key> keys;
        JellyShapeType expected;
        std::vector<std::string> announced;
    };
    // The cases share one shaper, so each begins with the shape the last one left. In the fourth,
    // 3 is tapped before 1, yet Sphere is announced first and Pyramid stays: the keys are handled
    // in number order, whatever the order of the taps. The fifth keeps that Pyramid because key 4
    // picks nothing.
    const std::vector<Case> cases = {
        {{Key::Alpha1}, JellyShapeType::Sphere, {"\"Sphere\""}},  // already a sphere: announced again
        {{Key::Alpha2}, JellyShapeType::Box, {"\"Box\""}},
        {{Key::Alpha3}, JellyShapeType::Pyramid, {"\"Pyramid\""}},
        {{Key::Alpha3, Key::Alpha1}, JellyShapeType::Pyramid, {"\"Sphere\"", "\"Pyramid\""}},
        {{Key::Alpha4}, JellyShapeType::Pyramid, {}},
    };
    for (const Case& c : cases) {
        raised.clear();
        for (Key k : c.keys) world->input().Tap(k);
        Frames(1);
        EXPECT_EQ(shaper->CurrentShape(), c.expected);
        EXPECT_EQ(Updates(), c.announced);
    }
}

TEST_F(ShapeWorld, ShapeWithoutAnEntryHidesEveryVisualAndIsStillAnnounced) {
    Build({JellyShapeType::Sphere, JellyShapeType::Box});
    Frames(1);
    raised.clear();
    // No entry matches Pyramid, so the Sphere that was showing goes off and nothing takes its
    // place.
    shaper->ChangeShape(JellyShapeType::Pyramid);
    EXPECT_TRUE(Hidden(visuals[0]));
    EXPECT_TRUE(Hidden(visuals[1]));
    EXPECT_EQ(Updates(), std::vector<std::string>{"\"Pyramid\""});
}

TEST_F(ShapeWorld, RequestsReachTheShaperUntilItIsDestroyed) {
    Build({JellyShapeType::Sphere, JellyShapeType::Box});
    // Sits on an object of its own and is given no pointer to the shaper, so the request has to
    // find its own way there.
    auto* element = world->CreateObject("Tube")->AddComponent<Requester>();
    Frames(1);
    element->Ask(JellyShapeType::Box);
    EXPECT_EQ(shaper->CurrentShape(), JellyShapeType::Box);
    world->Destroy(ball);
    // The frame lets the destruction take effect before the next request is made.
    Frames(1);
    raised.clear();
    element->Ask(JellyShapeType::Sphere);
    EXPECT_TRUE(Updates().empty()) << "a request with no ball is lost";
}

TEST_F(ShapeWorld, FlasksGiveTheirShapeOnceAndOnlyToThePlayer) {
    Build({JellyShapeType::Sphere, JellyShapeType::Box, JellyShapeType::Pyramid});
    auto flask = [&](JellyShapeType s) {
        auto* f = world->CreateObject("Flask")->AddComponent<ShiftFlask>();
        f->newJellyShape = s;
        return f;
    };
    ShiftFlask* box = flask(JellyShapeType::Box);
    ShiftFlask* pyramid = flask(JellyShapeType::Pyramid);
    SceneObject* debris = world->CreateObject("Debris");
    Frames(1);
    // These references turn empty once their objects are destroyed, which the plain pointers could
    // not tell. They are taken while both flasks still exist.
    Ref<SceneObject> boxObj(box->gameObject()), pyramidObj(pyramid->gameObject());
    raised.clear();

    box->OnTriggerEnter(debris->transform());
    EXPECT_TRUE(Updates().empty()) << "a collider not tagged Player changes nothing";
    EXPECT_TRUE(boxObj);

    // Both flasks in one physics step: applied in order, the last one stays.
    box->OnTriggerEnter(ball->transform());
    pyramid->OnTriggerEnter(ball->transform());
    // A used flask is touched again before the frame that removes it. Were it to answer twice, a
    // second Box would be announced and the ball would end as a Box.
    box->OnTriggerEnter(ball->transform());
    Frames(1);
    EXPECT_EQ(Updates(), (std::vector<std::string>{"\"Box\"", "\"Pyramid\""}));
    EXPECT_EQ(shaper->CurrentShape(), JellyShapeType::Pyramid);
    EXPECT_FALSE(boxObj);
    EXPECT_FALSE(pyramidObj);
}

TEST_F(ShapeWorld, TvShowsTheEntryOfTheAnnouncedShape) {
    Build({JellyShapeType::Sphere, JellyShapeType::Box, JellyShapeType::Pyramid});
    world->BeginBuild();
    auto* tv = world->CreateObject("TV")->AddComponent<JellyTV>();
    std::vector<SceneObject*> screens;
    for (int i = 0; i < 3; ++i) {
        screens.push_back(world->CreateObject(kShapeNames[i], tv->transform()));
        tv->jellyShapes.push_back({static_cast<JellyShapeType>(i), screens.back()});
    }
    world->EndBuild();
    Frames(1);
    // The TV is not told directly; the call goes to the shaper and the TV reacts to its
    // announcement.
    shaper->ChangeShape(JellyShapeType::Pyramid);
    EXPECT_FALSE(screens[0]->activeSelf());
    EXPECT_FALSE(screens[1]->activeSelf());
    EXPECT_TRUE(screens[2]->activeSelf());
    shaper->ChangeShape(JellyShapeType::Box);
    EXPECT_TRUE(screens[1]->activeSelf());
    EXPECT_FALSE(screens[2]->activeSelf());
}

TEST_F(ShapeWorld, BubbleFollowsTheBallAndFacesTheCamera) {
    Build({JellyShapeType::Sphere});
    // The camera is made and tagged before the bubble's build block, because the canvas is
    // expected to hold it as soon as EndBuild returns, with no frame run.
    SceneObject* camObj = world->CreateObject("Camera");
    camObj->SetTag("MainCamera");
    camObj->AddComponent<Camera>();
    camObj->transform()->SetPosition({0, 8, -14});
    camObj->transform()->SetEulerAngles({20, 10, 0});
    world->BeginBuild();
    SceneObject* bubbleObj = world->CreateObject("Bubble");
    auto* canvas = bubbleObj->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    auto* bubble = bubbleObj->AddComponent<ShapeBubble>();
    bubble->offset = {0.5f, 1.2f, 0};
    world->EndBuild();
    EXPECT_EQ(canvas->worldCamera.Get(), camObj) << "the canvas gets the main camera";

    // With the offset added, the bubble belongs at (0.5, 5.2, -4) and then at (3.5, 2.2, -2). The
    // second place shows that it keeps following after the first frame.
    for (Vec3 at : {Vec3(0, 4, -4), Vec3(3, 1, -2)}) {
        ball->transform()->SetPosition(at);
        Frames(1);
        EXPECT_LT(glm::length(bubbleObj->transform()->position() - (at + bubble->offset)), 1e-4f);
        // The dot product of two unit vectors is the cosine of their angle, so 0.9999 allows less
        // than one degree between the bubble's forward and the reverse of the camera's.
        EXPECT_GT(glm::dot(bubbleObj->transform()->forward(), -camObj->transform()->forward()), 0.9999f);
    }
}
