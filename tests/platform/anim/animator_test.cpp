/*
 * Runs Animator on controllers written as JSON strings and checks which state it is in, what it
 * writes to the transform and which events it sends. Make registers the JSON under a name, then
 * builds an object whose Animator looks the controller up by that name. The world is never
 * stepped, so animation time moves only through explicit Advance calls, and parameters set between
 * them are judged at the next one. Results come back through the object's scale and position, the
 * probe's call list and the captured log. The AnimatorController tests turn to the library itself:
 * malformed JSON, absent files and the controllers in the assets folder.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

using namespace platform;

namespace {

// Receives animation events.
struct AnimEventProbe : Component {
    // Keeps calls in the order they arrive, with the argument in the text, so one comparison
    // checks order, count and value.
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Done(int v) { calls.push_back("Done:" + std::to_string(v)); }
};

// Controllers name event methods as strings, so "Hit" and "Done" here must match the "method"
// entries in the JSON.
GLOOPA_COMPONENT(AnimEventProbe, "AnimEventProbe") {
    t.Method("Hit", &AnimEventProbe::Hit);
    t.Method("Done", &AnimEventProbe::Done);
}

// Collects warnings and errors for as long as it lives. Tests create it after any setup whose
// messages should not count.
struct LogCapture {
    std::vector<std::string> warnings, errors;
    LogCapture() {
        // The object's own address is the subscription key and is captured by the callback, so a
        // LogCapture has to stay where it was built until the destructor removes it.
        Log::messageReceived().Add(this, [this](const std::string& text, const std::string&, LogType t) {
            if (t == LogType::Warning) warnings.push_back(text);
            if (t == LogType::Error) errors.push_back(text);
        });
    }
    ~LogCapture() { Log::messageReceived().Remove(this); }
};

// The jelly-like controller most tests use.
const char* kJelly = R"({
  "parameters": [
    {"name": "bounce", "type": "trigger"},
    {"name": "Dead", "type": "bool"},
    {"name": "downSpeed", "type": "float", "default": 0}
  ],
  "layers": [
    {"name": "Base", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "duration": 1, "loop": true, "interpolation": "linear",
        "scale": [{"t": 0, "v": [1, 1, 1]}, {"t": 1, "v": [1, 1, 1]}]},
       {"name": "Squash", "duration": 0.5, "interpolation": "linear",
        "scale": [{"t": 0, "v": [2, 0.5, 2]}, {"t": 0.5, "v": [1, 1, 1]}],
        "events": [{"t": 0.25, "method": "Hit"}, {"t": "end", "method": "Done", "arg": 7}]},
       {"name": "Fall", "duration": 1, "loop": true,
        "scale": [{"t": 0, "v": [0.8, 1.4, 0.8]}]},
       {"name": "Flat", "duration": 0.2, "interpolation": "linear",
        "scale": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.2, "v": [1.5, 0.1, 1.5]}]}
     ],
     "transitions": [
       {"from": "Any State", "to": "Flat", "conditions": [{"parameter": "Dead", "mode": "true"}]},
       {"from": "Any State", "to": "Squash", "conditions": [{"parameter": "bounce", "mode": "trigger"}]},
       {"from": "Idle", "to": "Fall", "conditions": [{"parameter": "downSpeed", "mode": "less", "threshold": -1}]},
       {"from": "Fall", "to": "Idle", "conditions": [{"parameter": "downSpeed", "mode": "greater", "threshold": -1}]},
       {"from": "Squash", "to": "Idle", "exitTime": 1}
     ]},
    {"name": "Blink", "blending": "additive", "weight": 1, "defaultState": "Open",
     "states": [
       {"name": "Open", "duration": 1, "loop": true},
       {"name": "Shut", "duration": 1, "interpolation": "linear",
        "scale": [{"t": 0, "v": [1, 0.5, 1]}, {"t": 1, "v": [1, 0.5, 1]}]}
     ]}
  ]
})";

// Holds the world and the object under test. The raw pointers refer to whatever the latest Make
// built.
struct AnimatorTest : ::testing::Test {
    World world;
    SceneObject* obj = nullptr;
    Animator* anim = nullptr;
    AnimEventProbe* probe = nullptr;

    // May be called again within a test: it builds another object and points `obj`, `anim` and
    // `probe` at it, so the new probe starts with an empty call list.
    void Make(const std::string& name, const char* json) {
        anim::ControllerLibrary::Get().Register(name, json);
        world.BeginBuild();
        obj = world.CreateObject("Visual");
        obj->transform()->SetLocalPosition({0, 3, 0});
        // Made through the registry, as scene files make components, so that
        // animation events find its methods.
        probe = static_cast<AnimEventProbe*>(
            obj->AddComponent(TypeRegistry::Get().Find("AnimEventProbe")->Make()));
        anim = obj->AddComponent<Animator>();
        // Set before EndBuild, so the name is already in place when the build is closed.
        anim->controller = name;
        world.EndBuild();
    }
    float ScaleY() const { return obj->transform()->localScale().y; }
};

}  // namespace

TEST_F(AnimatorTest, TriggerFiresOnceAndIsConsumed) {
    Make("t_trigger", kJelly);
    anim->Advance(0.1f);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    anim->SetTrigger("bounce");
    // The step that takes a transition enters the new state at time 0; its own 0.1 s is not
    // counted there. That is why the next step gives 0.1 / 0.5 = 0.2 below.
    anim->Advance(0.1f);
    EXPECT_EQ(anim->CurrentStateName(), "Squash");
    anim->Advance(0.1f);  // the trigger was used up: the state keeps playing
    EXPECT_EQ(anim->CurrentStateName(), "Squash");
    EXPECT_NEAR(anim->CurrentStateNormalizedTime(), 0.2f, 1e-4f);
    EXPECT_NEAR(ScaleY(), 0.5f + 0.5f * 0.2f, 1e-4f);  // linear keys, 0.1 s into 0.5 s
    // Reset before it is used: nothing happens.
    anim->SetTrigger(Animator::StringToHash("bounce"));
    // Set by hash and reset by name: both forms must reach the same parameter. Squash then simply
    // plays on, to 0.2 s of 0.5 s, or 0.4.
    anim->ResetTrigger("bounce");
    anim->Advance(0.1f);
    EXPECT_NEAR(anim->CurrentStateNormalizedTime(), 0.4f, 1e-4f);
}

TEST_F(AnimatorTest, BoolAndFloatConditionsAndExitTime) {
    Make("t_conditions", kJelly);
    struct Step {
        const char* what;
        float downSpeed;
        float dt;
        const char* expected;
    };
    // The threshold is -1 in both directions: -0.5 is not below it, -3 is, and 0 is above it
    // again. Each change of state shows within the same Advance.
    const Step steps[] = {
        {"still above the threshold", -0.5f, 0.1f, "Idle"},
        {"falls below it", -3.f, 0.1f, "Fall"},
        {"keeps falling", -3.f, 0.1f, "Fall"},
        {"rises above it", 0.f, 0.1f, "Idle"},
    };
    for (const Step& s : steps) {
        anim->SetFloat("downSpeed", s.downSpeed);
        anim->Advance(s.dt);
        EXPECT_EQ(anim->CurrentStateName(), s.expected) << s.what;
    }
    // Squash leaves for Idle only once it has played to its end.
    anim->SetTrigger("bounce");
    // This step only enters Squash. The following 0.3 s reach 0.6 of its length, short of exit
    // time 1, and the next 0.3 s go past the end.
    anim->Advance(0.01f);
    anim->Advance(0.3f);
    EXPECT_EQ(anim->CurrentStateName(), "Squash");
    anim->Advance(0.3f);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    // The bool wins over everything while true, and does not restart its state.
    anim->SetBool("Dead", true);
    EXPECT_TRUE(anim->GetBool("Dead"));
    anim->Advance(0.1f);
    EXPECT_EQ(anim->CurrentStateName(), "Flat");
    // Unlike a trigger, the bool is not used up and still holds on these steps. Re-entering Flat
    // each time would put its scale back to 1, so the 0.1 below also shows that the state kept
    // playing.
    anim->Advance(0.1f);
    anim->Advance(0.5f);
    EXPECT_EQ(anim->CurrentStateName(), "Flat");
    EXPECT_NEAR(ScaleY(), 0.1f, 1e-4f);  // flattened; the blink layer's open state adds nothing
}

TEST_F(AnimatorTest, EventsFireOncePerPassAndEndEventOnce) {
    Make("t_events", kJelly);
    anim->SetTrigger("bounce");
    anim->Advance(0.05f);  // enters Squash
    anim->SetLayerWeight(1, 0);
    // The steps end at about 0.4 s, between Hit at 0.25 s and the end of Squash at 0.5 s, so Done
    // must not have come yet.
    for (int i = 0; i < 20; ++i) anim->Advance(0.02f);  // 0.4 s: past the Hit event
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit"}));
    // The start is given as a fraction: 0.9 of 0.5 s is 0.45 s. Hit lies before that point and is
    // not sent for the part jumped over, while the next 0.1 s cross the end.
    anim->Play("Squash", 0, 0.9f);  // jump near the end: Done, then the exit to Idle
    anim->Advance(0.1f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit", "Done:7"}));

    // A non-looping state that holds its last frame does not fire again.
    const char* held = R"({"layers": [{"states": [
        {"name": "Win", "duration": 0.3, "scale": [{"t": 0, "v": [1, 1, 1]}],
         "events": [{"t": "end", "method": "Done", "arg": 1}, {"t": 0, "method": "Hit"}]}]}]})";
    // Here the end event is listed before the one at time 0, yet Hit is expected first: events go
    // out by time, not by their order in the JSON. The controller names no default state and
    // starts in its single one.
    Make("t_events_held", held);
    // These steps add up to 1.2 s, four times the state's length, so most of them find it holding
    // its last frame.
    for (int i = 0; i < 60; ++i) anim->Advance(0.02f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit", "Done:1"}));

    // Play restarts from the start: its events fire again.
    anim->Play("Win");
    // Play takes effect at once, without waiting for the next Advance.
    EXPECT_EQ(anim->CurrentStateNormalizedTime(), 0.f);
    for (int i = 0; i < 60; ++i) anim->Advance(0.02f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit", "Done:1", "Hit", "Done:1"}));
}

TEST_F(AnimatorTest, LoopingEventFiresOncePerLoop) {
    const char* loop = R"({"layers": [{"states": [
        {"name": "Wobble", "duration": 0.5, "loop": true, "events": [{"t": 0.1, "method": "Hit"}]}]}]})";
    Make("t_loop", loop);
    // The event falls at 0.1, 0.6, 1.1 and 1.6 s.
    for (int i = 0; i < 100; ++i) anim->Advance(0.02f);  // 2 s = 4 passes
    EXPECT_EQ(probe->calls.size(), 4u);
    // From 2 s to 3 s the event falls at 2.1 and 2.6 s. A check of the final position alone would
    // miss them, so the whole span has to be walked.
    anim->Advance(1.0f);  // one big step over two passes still fires both
    EXPECT_EQ(probe->calls.size(), 6u);
}

TEST_F(AnimatorTest, LayerWeightBlendsTheUpperLayer) {
    Make("t_layers", kJelly);
    // Layer 1 is Blink. The base layer stays in Idle at scale 1, so changes in ScaleY come from
    // the upper layer alone.
    anim->Play("Shut", 1);
    struct Case {
        float weight;
        float scaleY;
    };
    // Additive scale 0.5 on top of Idle's 1: 1 * lerp(1, 0.5, w).
    for (const Case c : {Case{1.f, 0.5f}, Case{0.5f, 0.75f}, Case{0.f, 1.f}}) {
        anim->SetLayerWeight(1, c.weight);
        anim->Advance(0.02f);
        EXPECT_NEAR(ScaleY(), c.scaleY, 1e-4f) << "weight " << c.weight;
        EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), c.weight);
    }
    anim->SetLayerWeight(0, 0.f);  // the base layer always counts fully
    // The request for 0 is ignored, and the getter reports the weight in force, not the one asked
    // for.
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(0), 1.f);
}

TEST_F(AnimatorTest, OnlyAnimatedChannelsAreWritten) {
    Make("t_channels", kJelly);
    // Squash has scale keys and no position keys, so a position set from outside must survive its
    // playback.
    obj->transform()->SetLocalPosition({4, 5, 6});
    anim->SetTrigger("bounce");
    anim->Advance(0.1f);
    // The first step enters Squash, and this one brings y to 0.6. The scale check guards against
    // passing merely because nothing was animated.
    anim->Advance(0.1f);
    EXPECT_EQ(obj->transform()->localPosition(), Vec3(4, 5, 6));
    EXPECT_LT(ScaleY(), 1.f);
}

TEST_F(AnimatorTest, BlendMixesFromThePreviousPose) {
    const char* blend = R"({"parameters": [{"name": "go", "type": "trigger"}],
      "layers": [{"states": [
        {"name": "A", "loop": true, "position": [{"t": 0, "v": [0, 0, 0]}]},
        {"name": "B", "loop": true, "position": [{"t": 0, "v": [10, 0, 0]}]}],
       "transitions": [{"from": "A", "to": "B", "duration": 0.4,
                        "conditions": [{"parameter": "go", "mode": "trigger"}]}]}]})";
    Make("t_blend", blend);
    anim->Advance(0.1f);
    anim->SetTrigger("go");
    // Starts the blend at 0, as the entering step is not counted. After another 0.2 s of 0.4 s the
    // mix is half of the way from 0 to 10, which is 5; 0.3 s more pass the end and leave B alone.
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInTransition());
    anim->Advance(0.2f);
    EXPECT_NEAR(obj->transform()->localPosition().x, 5.f, 1e-3f);
    anim->Advance(0.3f);
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_NEAR(obj->transform()->localPosition().x, 10.f, 1e-4f);
}

TEST_F(AnimatorTest, MissingNamesWarnOncePerName) {
    Make("t_missing", kJelly);
    // Created after Make, so only messages from the calls below are counted.
    LogCapture cap;
    for (int i = 0; i < 3; ++i) {
        anim->SetTrigger("nope");
        anim->SetFloat("nope", 1);
        anim->SetBool("other", true);
        anim->Play("NoSuchState");
        anim->Advance(0.02f);
    }
    // Twelve bad calls use three different names: "nope", "other" and "NoSuchState". The trigger
    // and float calls share "nope", so the warning is kept per name, not per kind of call.
    EXPECT_EQ(cap.warnings.size(), 3u);
    EXPECT_NE(cap.warnings[0].find("'nope'"), std::string::npos);
    EXPECT_FALSE(anim->GetBool("other"));
    // An unknown state name leaves the current state playing.
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
}

TEST(AnimatorController, BadControllersGiveOneErrorWithThePlace) {
    // `place` is a piece of text the error must contain: a line and column while the JSON is being
    // parsed, or a path into the document once it has been read.
    struct Case {
        const char* json;
        const char* place;
    };
    const Case cases[] = {
        {"{not json", "invalid JSON at line 1"},
        {"{\n \"layers\": [{\"states\": [{\"name\": \"A\", \"duration\": 1e400}]}]}",
         "invalid JSON at line 2, column 51: number out of range: '1e400'"},
        {R"({"layers": [{"states": [{"name": "A", "scale": [{"t": 0, "v": [1, -1e39, 1]}]}]}]})",
         "#/layers/0/states/0/scale/0/v/1: number out of range"},
        {R"({"layers": [{"states": [{"name": "A", "events": [{"t": 1e39, "method": "M"}]}]}]})",
         "#/layers/0/states/0/events/0/t: number out of range"},
        {R"({"layers": []})", "#/layers:"},
        {R"({"layers": [{"states": [{"name": "A", "scale": [{"t": 0, "v": [1, 1]}]}]}]})",
         "#/layers/0/states/0/scale/0/v:"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Sqush", "exitTime": 1}]}]})",
         "#/layers/0/transitions/0/to: unknown state 'Sqush'"},
        {R"({"parameters": [{"name": "go", "type": "bool"}], "layers": [{"states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "go", "mode": "greater", "threshold": 1}]}]}]})",
         "#/layers/0/transitions/0/conditions/0/mode:"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]}]})",
         "#/layers/0/transitions/0: a transition needs"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the count of one error is not mixed with earlier cases.
        LogCapture cap;
        EXPECT_EQ(anim::ControllerLibrary::Get().Register("bad", c.json), nullptr) << c.json;
        // Must be fatal, since the next check reads the first error.
        ASSERT_EQ(cap.errors.size(), 1u) << c.json;
        EXPECT_NE(cap.errors[0].find(c.place), std::string::npos) << cap.errors[0];
    }
}

TEST(AnimatorController, MissingFileIsOneErrorAndTheAnimatorStaysQuiet) {
    World world;
    anim::ControllerLibrary::Get().SetFolder(std::string(GLOOPA_SOURCE_DIR) + "/assets/animators");
    LogCapture cap;
    world.BeginBuild();
    auto* a = world.CreateObject("x")->AddComponent<Animator>();
    a->controller = "does_not_exist";
    auto* b = world.CreateObject("y")->AddComponent<Animator>();
    b->controller = "does_not_exist";
    world.EndBuild();
    // With no controller loaded, parameter calls are silent. This differs from a loaded
    // controller, where an unknown name warns.
    a->SetTrigger("bounce");
    a->Advance(0.1f);
    // Two animators ask for the same absent controller, but the failure is reported once, not once
    // for each of them.
    EXPECT_EQ(cap.errors.size(), 1u);
    EXPECT_NE(cap.errors[0].find("does_not_exist.json"), std::string::npos);
    EXPECT_TRUE(cap.warnings.empty());
    EXPECT_FALSE(a->isReady());
    // Names that would leave the folder are refused without touching the disk.
    world.BeginBuild();
    auto* c = world.CreateObject("z")->AddComponent<Animator>();
    c->controller = "../../etc/passwd";
    world.EndBuild();
    EXPECT_FALSE(c->isReady());
    // The count runs on from the absent file above: the refused name adds one error of its own.
    EXPECT_EQ(cap.errors.size(), 2u);
}

TEST(AnimatorController, EveryAuthoredControllerLoads) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(GLOOPA_SOURCE_DIR) / "assets" / "animators";
    // Without the folder there is nothing to check, and the test is reported as skipped rather
    // than passed.
    if (!fs::is_directory(dir)) GTEST_SKIP() << "no authored controllers";
    anim::ControllerLibrary::Get().SetFolder(dir.string());
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        LogCapture cap;
        // Load takes the bare name, as an Animator's `controller` field does, so the extension is
        // stripped first.
        EXPECT_NE(anim::ControllerLibrary::Get().Load(entry.path().stem().string()), nullptr) << entry.path();
        EXPECT_TRUE(cap.errors.empty()) << (cap.errors.empty() ? "" : cap.errors[0]);
    }
}
