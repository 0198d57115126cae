// Programmer-error asserts, Status results and the argument check of
// reflected method calls.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/inspector_event.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/result.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

using namespace platform;

namespace {
// Records each speed it receives, so a call made with a default value can be told from a call that
// was not made.
struct SpeedProbe : Component {
    std::vector<float> speeds;
    void SetSpeed(float s) { speeds.push_back(s); }
};
}  // namespace

// The string is the name under which the registry and inspector events find the type; it need not
// match the C++ class name.
GLOOPA_COMPONENT(SpeedProbe, "ChecksTestSpeedProbe") { t.Method("SetSpeed", &SpeedProbe::SetSpeed); }

TEST(Status, OkUntilAnErrorIsMadeAndSuffixesOnlyErrors) {
    const Status ok;
    EXPECT_TRUE(ok.ok());
    EXPECT_EQ(ok.message(), "");
    // A suffix on an ok status must not turn it into an error, so callers can add context without
    // checking first.
    EXPECT_TRUE(ok.WithSuffix(" (in template 'X')").ok());

    const Status bad = Status::Error("a.json#/x: expected a number");
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(bad.WithSuffix(" (in template 'X')").message(),
              "a.json#/x: expected a number (in template 'X')");
}

TEST(ReflectedMethod, ArgumentThatDoesNotReadFailsTheCallInsteadOfPassingADefault) {
    World w;
    SceneObject* o = w.CreateObject("Probe");
    auto* probe = o->AddComponent<SpeedProbe>();
    const MethodInfo* m = TypeRegistry::Get().Find("ChecksTestSpeedProbe")->FindMethod("SetSpeed");
    ASSERT_NE(m, nullptr);

    const Json good = 2.5;
    EXPECT_TRUE(m->call(probe, &good).ok());
    const Json bad = "fast";
    const Status e = m->call(probe, &bad);
    EXPECT_EQ(e.message(), "argument \"fast\": expected a number");
    // The single entry comes from the good call; a second one, such as 0, would mean the text had
    // been converted to a default.
    EXPECT_EQ(probe->speeds, std::vector<float>{2.5f}) << "a bad argument must not reach the method";

    // Through an inspector event the failure becomes one error line naming the call.
    std::vector<std::string> errors;
    // The handle has to stay alive until after Invoke, since dropping it ends the subscription.
    auto sub = Log::messageReceived().Subscribe(&errors,
                                                [&](const std::string& text, const std::string&, LogType t) {
                                                    if (t == LogType::Error) errors.push_back(text);
                                                });
    InspectorEvent ev;
    // A call names its target object, component type and method, and carries the argument as JSON
    // that is read only on Invoke.
    ev.calls.push_back({o, "ChecksTestSpeedProbe", "SetSpeed", std::make_shared<const Json>(bad)});
    ev.Invoke();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(
        errors[0],
        "Inspector event: ChecksTestSpeedProbe.SetSpeed on 'Probe': argument \"fast\": expected a number.");
    EXPECT_EQ(probe->speeds.size(), 1u);
}

#ifndef NDEBUG
TEST(AssertDeathTest, ProgrammerErrorsStopADebugBuildWithFileAndLine) {
    // The "threadsafe" style runs the test again in a fresh child process up to the dying
    // statement, rather than continuing from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    World w;
    SceneObject* o = w.CreateObject("Gone");
    Ref<SceneObject> dead(o);
    w.Destroy(o);  // a Ref reads as empty from the moment destruction is asked for
    // The pattern also checks the reported file and line, so the assert must stay in object.h.
    EXPECT_DEATH((void)dead->name(),
                 "object\\.h:[0-9]+: assertion failed: .*Ref dereferenced with no live target");
    EXPECT_DEATH((void)*dead, "Ref dereferenced with no live target");

    SceneObject* parent = w.CreateObject("Parent");
    w.CreateObject("Child", parent->transform());
    // Parent has one child, so 0 is the sole valid index and 1 is just past the end.
    EXPECT_DEATH((void)parent->transform()->GetChild(1), "transform\\.h:[0-9]+: .*child index out of range");
    // No touch has been fed to this world, so even index 0 is out of range.
    EXPECT_DEATH((void)w.input().GetTouch(0), "touch index out of range");
}
#endif
