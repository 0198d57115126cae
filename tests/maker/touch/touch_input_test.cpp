/*
 * Feeds mouse and finger events into a simulated world and checks what the 2D and 3D touch
 * components and the tap handler report. Events are queued and take effect in the next step, where
 * the input component updates the positions and raises start, move or end. The handler listens to
 * those events and turns them into taps and move deltas. Events, press flags and positions are
 * static, so they outlive a world. The fixture therefore resets them and adds its own counters
 * before each test, then removes the counters afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maker/touch/touch_handler_2d.h"
#include "maker/touch/touch_input_2d.h"
#include "maker/touch/touch_input_3d.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/gfx/camera.h"
#include "platform/physics/collider.h"

using namespace platform;
using MorvoResources::MorvoUtils::TouchHandler2D;
using MorvoResources::MorvoUtils::TouchInput2D;
using MorvoResources::MorvoUtils::TouchInput3D;

namespace {

// A power of two, so that whole numbers of frames land on exact times.
constexpr float kDt = 1.f / 64.f;

// Only queues the event; nothing is reported until the next step reads the queue.
void MouseDown(World& w, Vec2 p) { w.input().Push({InputEvent::Kind::MouseDown, p, 0}); }
void MouseMove(World& w, Vec2 p) { w.input().Push({InputEvent::Kind::MouseMove, p, 0}); }
void MouseUp(World& w, Vec2 p) { w.input().Push({InputEvent::Kind::MouseUp, p, 0}); }

/// Counts the raises of the input components' and the handler's events.
struct Counts {
    int starts = 0, moves = 0, ends = 0, taps = 0;
    std::vector<Vec2> deltas;
};

struct TouchTest : ::testing::Test {
    World w;
    Counts n;

    void SetUp() override {
        // The press flags and positions belong to the classes: start clean.
        TouchInput2D::inputStarted = TouchInput3D::inputStarted = false;
        TouchInput2D::startPositionRaw = TouchInput2D::runtimePositionRaw = TouchInput2D::endPositionRaw =
            Vec2(0);
        // Each listener is keyed by the address of the counter it feeds. TearDown has to use the
        // same addresses, since the static events would otherwise call into a destroyed fixture.
        TouchInput2D::OnInputStart.Add(&n.starts, [this] { ++n.starts; });
        TouchInput2D::OnInputMoved.Add(&n.moves, [this] { ++n.moves; });
        TouchInput2D::OnInputEnd.Add(&n.ends, [this] { ++n.ends; });
        TouchHandler2D::OnTapped.Add(&n.taps, [this] { ++n.taps; });
        TouchHandler2D::OnMove.Add(&n.deltas, [this](Vec2 d) { n.deltas.push_back(d); });
    }
    void TearDown() override {
        TouchInput2D::OnInputStart.Remove(&n.starts);
        TouchInput2D::OnInputMoved.Remove(&n.moves);
        TouchInput2D::OnInputEnd.Remove(&n.ends);
        TouchHandler2D::OnTapped.Remove(&n.taps);
        TouchHandler2D::OnMove.Remove(&n.deltas);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) w.Step(kDt);
    }
    TouchInput2D* Input2D() { return w.CreateObject("Touch")->AddComponent<TouchInput2D>(); }
    // The handler subscribes only on its first frame, so a caller must run one before sending a
    // press.
    TouchHandler2D* Handler(bool holdBack, float tapMax) {
        auto* h = w.CreateObject("Handler")->AddComponent<TouchHandler2D>();
        h->hasTapMaxDuration = holdBack;
        h->tapMaxDuration = tapMax;
        return h;
    }
};

/// A world with an empty scene "Level" loaded and active.
void LoadEmptyScene(World& w) {
    w.SetBuildList({"Level"});
    w.SetSceneFactory([](World&, Scene&) { return std::string(); });
    w.LoadScene("Level");
    w.FlushSceneLoads();
}

// Runs the same checks for both input classes, in two worlds one after the other. The inner block
// ends the first world, and the second part depends on that: its component can only register once
// the earlier instance is gone.
template <class T>
void ExpectSecondInstanceDestroysItsOwnObject() {
    {
        World w;
        LoadEmptyScene(w);
        Ref<SceneObject> first = w.CreateObject("First");
        auto* kept = first->AddComponent<T>();
        // A Ref shows the destruction by turning false, where a plain pointer would be left
        // dangling.
        Ref<SceneObject> second = w.CreateObject("Second");
        second->AddComponent<T>();
        w.Step(kDt);
        EXPECT_FALSE(second) << "the later copy removes its scene object";
        ASSERT_TRUE(first);
        EXPECT_EQ(T::instance.Get(), kept);
        EXPECT_EQ(first->scene(), &w.PersistentScene()) << "kept alive across loads by default";
    }
    // Without keep-alive the instance stays in its scene.
    World w;
    LoadEmptyScene(w);
    SceneObject* o = w.CreateObject("Local");
    // Waking is held back until EndBuild, so the flag is already false when the component decides
    // whether to move itself to the persistent scene.
    w.BeginBuild();
    o->AddComponent<T>()->keepAliveAcrossLoads = false;
    w.EndBuild();
    EXPECT_EQ(o->scene(), w.GetSceneByName("Level"));
    EXPECT_EQ(T::instance.Get(), o->GetComponent<T>())
        << "the first one's world is gone, so this one registers";
}

}  // namespace

TEST(TouchInputInstances, ASecondInstanceDestroysItsOwnObject) {
    ExpectSecondInstanceDestroysItsOwnObject<TouchInput2D>();
    ExpectSecondInstanceDestroysItsOwnObject<TouchInput3D>();
}

TEST_F(TouchTest, MouseReportsEveryHeldFrameFingerOnlyFramesItMoved) {
    auto* input = Input2D();
    MouseDown(w, {100, 200});
    Frames(1);
    EXPECT_EQ(n.starts, 1);
    EXPECT_TRUE(TouchInput2D::inputStarted);
    Frames(3);  // held without motion
    // The press frame raises only the start, so three further frames give three moves although the
    // mouse stood still.
    EXPECT_EQ(n.moves, 3);
    MouseMove(w, {110, 205});
    Frames(1);
    EXPECT_EQ(n.moves, 4);
    EXPECT_EQ(TouchInput2D::GetRuntimePositionRaw(), Vec2(110, 205));
    MouseUp(w, {120, 210});
    Frames(1);
    EXPECT_EQ(n.moves, 4) << "the release frame only ends the press";
    EXPECT_EQ(n.ends, 1);
    EXPECT_FALSE(TouchInput2D::inputStarted);
    EXPECT_EQ(TouchInput2D::GetStartPositionRaw(), Vec2(100, 200));
    EXPECT_EQ(TouchInput2D::GetEndPositionRaw(), Vec2(120, 210));
    // The press is seen in frame 1 and the release in frame 6 (1 + 3 + 1 + 1), which makes five
    // frame times between them.
    EXPECT_FLOAT_EQ(input->GetInputDuration(), 5 * kDt);

    // Clears the counts in place. The members keep their addresses, so the listeners added in
    // SetUp still work.
    n = {};
    w.input().Press({50, 60});
    Frames(1);
    EXPECT_EQ(n.starts, 1);
    Frames(3);  // the finger stays still
    EXPECT_EQ(n.moves, 0);
    w.input().Drag({55, 60});
    Frames(1);
    EXPECT_EQ(n.moves, 1);
    w.input().Release({58, 61});
    Frames(1);
    EXPECT_EQ(n.ends, 1);
    EXPECT_EQ(n.moves, 1);
    EXPECT_EQ(TouchInput2D::GetEndPositionRaw(), Vec2(58, 61));
    // The runtime position keeps the last reported move; the release point goes to the end
    // position alone.
    EXPECT_EQ(TouchInput2D::GetRuntimePositionRaw(), Vec2(55, 60));
}

TEST_F(TouchTest, NormalizedPositionsFollowTheScreenSizeAtTheCall) {
    Input2D();
    w.input().SetScreenSize({540, 960});
    w.input().Press({270, 240});
    Frames(1);
    // 270 / 540 = 0.5 and 240 / 960 = 0.25.
    EXPECT_EQ(TouchInput2D::GetStartPositionNormalized(), Vec2(0.5f, 0.25f));
    w.input().SetScreenSize({960, 540});  // the screen turned; the press is old
    // Computed afresh from the raw position and the current screen size at each call, so the same
    // press now gives 0.28125 and about 0.444. The stored field changes along with the call.
    EXPECT_EQ(TouchInput2D::GetStartPositionNormalized(), Vec2(270.f / 960.f, 240.f / 540.f));
    EXPECT_EQ(TouchInput2D::startPositionNormalized, Vec2(270.f / 960.f, 240.f / 540.f)) << "stored too";
}

TEST_F(TouchTest, APressNoLongerThanTheTapTimeIsATap) {
    struct Case {
        float tapMax;
        int heldFrames;  // frames from press to release
        bool tap;
    };
    // The limit is inclusive: 16 frames of 1/64 s are exactly 0.25 s and still count as a tap.
    const std::vector<Case> cases = {
        {0.25f, 16, true},   // exactly the tap time
        {0.25f, 17, false},  // one frame more
        {0.2f, 12, true},    // default time: 0.1875 s
        {0.2f, 13, false},   // 0.203 s
    };
    Input2D();
    for (const Case& c : cases) {
        auto* h = Handler(false, c.tapMax);
        Frames(1);  // the handler subscribes on start
        n = {};
        w.input().Press({10, 10});
        Frames(1);
        w.input().Drag({300, 10});  // how far it moved does not matter
        // The press frame is already one step in, so this many more put the release, seen in the
        // following frame, heldFrames after the press.
        Frames(c.heldFrames - 1);
        w.input().Release({300, 10});
        Frames(1);
        EXPECT_EQ(n.taps, c.tap ? 1 : 0) << c.tapMax << " s, " << c.heldFrames << " frames";
        EXPECT_FLOAT_EQ(h->inputDuration, c.heldFrames * kDt);
        EXPECT_EQ(h->inputEndPosition, Vec2(300, 10)) << "the latest position, not the end position";
        // Otherwise the old handler would go on counting taps in the next round. That round's
        // first frame completes the removal before the counts are cleared.
        w.Destroy(h->gameObject());
    }
}

TEST_F(TouchTest, MovesAreHeldBackDuringTheFirstPartOfAPossibleTap) {
    struct Case {
        bool holdBack;
        size_t reported;
    };
    // 20 held frames with the mouse; with the default 0.2 s the first 0.16 s
    // (10 frames of 1/64 s) report nothing.
    const std::vector<Case> cases = {{false, 20}, {true, 10}};
    Input2D();
    for (const Case& c : cases) {
        auto* h = Handler(c.holdBack, 0.2f);
        Frames(1);
        n = {};
        MouseDown(w, {0, 0});
        Frames(1);
        for (int i = 1; i <= 20; ++i) {
            // One move of 10 pixels before each step, so each reported delta should be exactly one
            // such step.
            MouseMove(w, {10.f * static_cast<float>(i), 0});
            Frames(1);
        }
        MouseUp(w, {200, 0});
        Frames(1);
        ASSERT_EQ(n.deltas.size(), c.reported) << c.holdBack;
        // With holding back, the first report comes at x = 110. The handler must have kept
        // following the position in silence, or this delta would cover the whole 110 pixels at
        // once.
        EXPECT_EQ(n.deltas.front(), Vec2(10, 0)) << "the first reported delta covers only the last step";
        // The button is held for 21 frames, about 0.33 s, which is longer than the 0.2 s a tap may
        // last.
        EXPECT_EQ(n.taps, 0);
        w.Destroy(h->gameObject());
    }
}

TEST_F(TouchTest, ADestroyedHandlerHearsNothing) {
    Input2D();
    auto* h = Handler(false, 0.2f);
    // Lets the handler subscribe first, so that its destruction has something to undo.
    Frames(1);
    w.Destroy(h->gameObject());
    Frames(1);
    w.input().Press({1, 1});
    Frames(1);
    w.input().Release({1, 1});
    Frames(1);
    EXPECT_EQ(n.taps, 0);
    EXPECT_EQ(TouchInput2D::OnInputStart.ListenerCount(), 1u) << "only this test's own counter is left";
}

TEST_F(TouchTest, ScenePointsComeFromARayThroughTheMainCamera) {
    w.input().SetScreenSize({540, 960});
    SceneObject* cam = w.CreateObject("Camera");
    // The input component finds its camera by this tag when it starts, so the camera has to exist
    // before the first frame.
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    SceneObject* wall = w.CreateObject("Wall");
    wall->SetLayer(3);
    // One unit deep around z = 0, so the ray from z = -10 meets it at z = -0.5. It is wide enough
    // that the shifted ray further down hits it too.
    wall->AddComponent<BoxCollider>()->size = {20, 20, 1};  // front face at z = -0.5

    auto* input = w.CreateObject("Touch3D")->AddComponent<TouchInput3D>();
    Frames(1);  // takes the camera on start
    ASSERT_EQ(input->mainCamera.Get(), cam->GetComponent<Camera>());

    // The centre of the 540 by 960 screen, so the ray runs straight ahead and hits at x = 0.
    w.input().Press({270, 480});
    Frames(1);
    EXPECT_NEAR(TouchInput3D::GetStartPosition3D().z, -0.5f, 1e-3f);
    EXPECT_NEAR(TouchInput3D::GetStartPosition3D().x, 0.f, 1e-3f);
    EXPECT_EQ(TouchInput3D::GetRuntimePosition3D(), TouchInput3D::GetStartPosition3D());

    // Shifted by a quarter of the screen width the point lies right of centre.
    input->SetOffset3D({0.25f, 0}, true);
    w.input().Drag({270, 480});
    // One pixel of real motion, because a finger that stays still raises no move and the runtime
    // point would not be renewed.
    w.input().Drag({271, 480});
    Frames(1);
    EXPECT_GT(TouchInput3D::GetRuntimePosition3D().x, 1.f);
    EXPECT_NEAR(TouchInput3D::GetRuntimePosition3D().z, -0.5f, 1e-3f);

    // A mask without the wall's layer: nothing is hit, the point is zero.
    input->layerMask3D = ~(1 << 3);
    w.input().Release({271, 480});
    Frames(1);
    EXPECT_EQ(TouchInput3D::GetEndPosition3D(), Vec3(0));
    EXPECT_FALSE(TouchInput3D::inputStarted);
}

TEST_F(TouchTest, ThreeDimensionalEventsReachMemberHandlers) {
    struct Listener : Component {
        int starts = 0, ends = 0;
        void OnStart() { ++starts; }
        void OnEnd() { ++ends; }
    };
    auto* l = w.CreateObject("Listener")->AddComponent<Listener>();
    // A member handler is identified by its object and method together, and the same pair is
    // needed to remove it.
    TouchInput3D::AddOnInputStart(l, &Listener::OnStart);
    TouchInput3D::AddOnInputEnd(l, &Listener::OnEnd);
    w.CreateObject("Touch3D")->AddComponent<TouchInput3D>();
    MouseDown(w, {5, 5});
    Frames(1);
    MouseUp(w, {5, 5});
    Frames(1);
    EXPECT_EQ(l->starts, 1);
    EXPECT_EQ(l->ends, 1);
    TouchInput3D::RemoveOnInputStart(l, &Listener::OnStart);
    TouchInput3D::RemoveOnInputEnd(l, &Listener::OnEnd);
    MouseDown(w, {5, 5});
    Frames(1);
    // The second press would have raised this to 2 if the handler were still attached.
    EXPECT_EQ(l->starts, 1) << "removed";
}

// Frame times of 1/60 s add up to a hair over the limit: still a tap.
TEST_F(TouchTest, APressOfTheTapTimeInSixtiethsIsATap) {
    Input2D();
    Handler(false, 0.2f);
    // Starts the handler before the first press, so that it hears it.
    w.Step(1.f / 60.f);
    // 12 / 60 is 0.2 s, exactly the limit, but the summed float times can come out slightly above
    // it, so the comparison needs some tolerance. It must stay well under a frame, as 13 / 60 =
    // 0.217 s is no tap.
    for (auto [frames, tap] : {std::pair{12, true}, std::pair{13, false}}) {
        n = {};
        w.input().Press({10, 10});
        for (int i = 0; i < frames; ++i) w.Step(1.f / 60.f);
        w.input().Release({10, 10});
        w.Step(1.f / 60.f);
        EXPECT_EQ(n.taps, tap ? 1 : 0) << frames << " frames";
    }
}

// Kept alive across a load, the input finds the new scene's camera.
TEST_F(TouchTest, ScenePointsAfterALoadComeFromTheNewScenesCamera) {
    w.input().SetScreenSize({540, 960});
    w.SetBuildList({"A", "B"});
    // Scene A's camera stands at x = 5 while the wall reaches only from -2 to 2, so a ray straight
    // ahead from there misses. Only B's camera at x = 0 can give a hit in the centre of the
    // screen.
    w.SetSceneFactory([](World& world, Scene& s) {
        SceneObject* cam = world.CreateObjectIn(s, "Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({s.name() == "A" ? 5.f : 0.f, 0, -10});
        cam->AddComponent<Camera>();
        world.CreateObjectIn(s, "Wall")->AddComponent<BoxCollider>()->size = {4, 4, 1};
        return std::string();
    });
    w.LoadScene("A");
    w.FlushSceneLoads();
    w.CreateObject("Touch3D")->AddComponent<TouchInput3D>();
    Frames(1);
    w.LoadScene("B");
    // The load is not flushed here, so these frames carry it out and give the surviving input
    // component time to pick up the new camera.
    Frames(2);
    w.input().Press({270, 480});
    Frames(1);
    EXPECT_NEAR(TouchInput3D::GetStartPosition3D().z, -0.5f, 1e-3f)
        << "the wall straight ahead of B's camera";
    w.input().Release({270, 480});
    Frames(1);
}
