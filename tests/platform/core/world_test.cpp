#include "platform/core/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "support/recorder.h"

using namespace platform;
using testing_support::CallLog;
using testing_support::LifecycleRecorder;

namespace {

LifecycleRecorder* AddRecorder(SceneObject* o, CallLog& log, const std::string& label) {
    auto* r = o->AddComponent<LifecycleRecorder>();
    (void)r;
    return r;
}

}  // namespace

TEST(World, LifecycleOrderForObjectCreatedAtRunTime) {
    CallLog log;  // outlives the world, whose shutdown still reports
    World w;
    w.BeginBuild();
    SceneObject* o = w.CreateObject("A");
    auto* r = o->AddComponent<LifecycleRecorder>();
    r->log = &log;
    r->label = "A";
    w.EndBuild();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    w.Step(1.f / 60);
    EXPECT_EQ(log.lines.back(), "A.Start");
    EXPECT_EQ(r->updates, 1);
    w.Destroy(o);
    EXPECT_EQ(log.lines.back(), "A.Start") << "destroy is deferred to the end of the frame";
    w.Step(1.f / 60);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable", "A.OnDestroy"}));
    (void)AddRecorder;
}

TEST(World, RefToDestroyedObjectReadsEmpty) {
    World w;
    SceneObject* o = w.CreateObject("A");
    auto* r = o->AddComponent<LifecycleRecorder>();
    Ref<SceneObject> ro = o;
    Ref<LifecycleRecorder> rc = r;
    EXPECT_TRUE(ro);
    EXPECT_TRUE(rc);
    w.Destroy(o);
    EXPECT_FALSE(rc) << "a destroyed target reads empty from the request on";
    w.Step(1.f / 60);
    EXPECT_FALSE(ro);
    EXPECT_EQ(ro.Get(), nullptr);
    EXPECT_TRUE(ro.WasSet());
}

TEST(World, DeactivationRunsDisableAndStopsRoutines) {
    CallLog log;  // outlives the world, whose shutdown still reports
    World w;
    SceneObject* parent = w.CreateObject("P");
    SceneObject* child = w.CreateObject("C", parent->transform());
    auto* r = child->AddComponent<LifecycleRecorder>();
    r->log = &log;
    r->label = "C";
    int ticks = 0;
    auto routine = [](int* t) -> Routine {
        for (;;) {
            ++*t;
            co_await NextFrame{};
        }
    };
    r->StartRoutine(routine(&ticks));
    EXPECT_EQ(ticks, 1) << "first resumption happens at start";
    w.Step(0.016f);
    EXPECT_EQ(ticks, 2);
    parent->SetActive(false);
    EXPECT_TRUE(log.Has("C.OnDisable"));
    w.Step(0.016f);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(r->updates, 1);
    parent->SetActive(true);
    EXPECT_EQ(log.lines.back(), "C.OnEnable");
}

namespace {
struct TestCloned : Component {
    int hits = 0;
    Ref<SceneObject> buddy;
};
}  // namespace

#include "platform/core/reflect.h"
GLOOPA_COMPONENT(TestCloned, "TestCloned") {
    t.Field("hits", &TestCloned::hits);
    t.Field("buddy", &TestCloned::buddy);
}

TEST(World, CloneCopiesFieldsOfCodeMadeComponentsAndRemapsInnerReferences) {
    World w;
    SceneObject* root = w.CreateObject("Root");
    SceneObject* child = w.CreateObject("Child", root->transform());
    child->transform()->SetLocalPosition({1, 2, 3});
    auto* c = root->AddComponent<TestCloned>();
    c->hits = 7;
    c->buddy = child;
    SceneObject* outside = w.CreateObject("Outside");
    auto* c2 = child->AddComponent<TestCloned>();
    c2->buddy = outside;

    SceneObject* copy = w.Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Root(Clone)");
    auto* cc = copy->GetComponent<TestCloned>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->hits, 7);
    Transform* copiedChild = copy->transform()->Find("Child");
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_EQ(copiedChild->localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(cc->buddy.Get(), copiedChild->gameObject())
        << "a reference inside the tree points into the copy";
    EXPECT_EQ(copiedChild->gameObject()->GetComponent<TestCloned>()->buddy.Get(), outside)
        << "a reference out of the tree keeps its target";
}

namespace {
struct StartsRoutineInUpdate : Component {
    std::vector<long long>* frames = nullptr;
    bool started = false;
    static Routine Tick(std::vector<long long>* out) {
        for (;;) {
            out->push_back(Time::frameCount());
            co_await NextFrame{};
        }
    }
    void Update() override {
        if (started) return;
        started = true;
        StartRoutine(Tick(frames));
    }
};
}  // namespace

TEST(World, RoutineStartedDuringAFrameIsResumedOncePerFrameFromTheNextOn) {
    World w;
    std::vector<long long> frames;
    auto* c = w.CreateObject("r")->AddComponent<StartsRoutineInUpdate>();
    c->frames = &frames;
    w.Step(1.f / 60);
    w.Step(1.f / 60);
    w.Step(1.f / 60);
    EXPECT_EQ(frames, (std::vector<long long>{1, 2, 3}));
}

namespace {

struct Base : platform::Component {};
struct DerivedA : Base {
    void Update() override { ++updates; }
    int updates = 0;
};
struct DerivedB : Base {};

// The per-type lists answer like a walk of every component: creation order
// across derived types, destroyed ones gone at once, inactive ones only when
// asked for, and lists made late still see what existed before.
TEST(WorldTypeLists, FindObjectsOfTypeKeepsCreationOrderThroughChanges) {
    platform::World w;
    auto* a1 = w.CreateObject("a1")->AddComponent<DerivedA>();
    auto* b1 = w.CreateObject("b1")->AddComponent<DerivedB>();
    EXPECT_EQ(w.FindObjectsOfType<Base>(), (std::vector<Base*>{a1, b1}));
    auto* a2 = w.CreateObject("a2")->AddComponent<DerivedA>();
    EXPECT_EQ(w.FindObjectsOfType<Base>(), (std::vector<Base*>{a1, b1, a2}));
    EXPECT_EQ(w.FindObjectsOfType<DerivedA>(), (std::vector<DerivedA*>{a1, a2}))
        << "made after a1, a2 existed";
    b1->gameObject()->SetActive(false);
    EXPECT_EQ(w.FindObjectsOfType<Base>(), (std::vector<Base*>{a1, a2}));
    EXPECT_EQ(w.FindObjectsOfType<Base>(true), (std::vector<Base*>{a1, b1, a2}));
    w.Destroy(a1);
    EXPECT_EQ(w.FindObjectOfType<Base>(true), b1) << "a destroyed one is gone before the frame ends";
    w.Step(1.f / 60);
    EXPECT_EQ(w.FindObjectsOfType<DerivedA>(), (std::vector<DerivedA*>{a2}));
    EXPECT_EQ(a2->updates, 1) << "an overridden Update is still called";
}

// Sleeping FixedUpdate: a sleeper keeps its place by creation number. Woken
// before its turn in a pass it runs at that turn; woken after, in the next
// pass; never twice in one pass; destroyed asleep, it is simply gone.
struct Ticker : platform::Component {
    std::vector<std::string>* log = nullptr;
    std::string label;
    std::function<void(Ticker&)> onTick;
    void FixedUpdate() override {
        log->push_back(label);
        if (onTick) onTick(*this);
    }
};
struct TestWaker : platform::WorldSystem {
    explicit TestWaker(platform::World&) {}
    platform::Component* due = nullptr;
    void WakeDueSleepers(platform::World& w) override {
        if (due) w.WakeFixedUpdate(std::exchange(due, nullptr));
    }
};

TEST(WorldSleepers, AWokenSleeperRunsAtItsOwnTurn) {
    struct Case {
        const char* what;
        // Set up on (a, s, b) after the first pass put s to sleep.
        std::function<void(platform::World&, TestWaker&, Ticker&, Ticker&, Ticker&)> arrange;
        std::vector<std::string> secondPass, thirdPass;
    };
    const std::vector<Case> cases = {
        {"woken by an earlier one",
         [](auto&, TestWaker& k, Ticker& a, Ticker& s, Ticker&) {
             a.onTick = [&k, &s](Ticker&) { k.due = &s; };
         },
         {"a", "s", "b"},
         {"a", "s", "b"}},
        {"woken by a later one",
         [](auto&, TestWaker& k, Ticker&, Ticker& s, Ticker& b) {
             b.onTick = [&k, &s](Ticker&) { k.due = &s; };
         },
         {"a", "b"},
         {"a", "s", "b"}},
        {"destroyed asleep",
         [](platform::World& w, TestWaker&, Ticker&, Ticker& s, Ticker&) { w.Destroy(&s); },
         {"a", "b"},
         {"a", "b"}},
    };
    for (const Case& c : cases) {
        platform::World w;
        std::vector<std::string> log;
        auto make = [&](const char* label) {
            auto* t = w.CreateObject(label)->AddComponent<Ticker>();
            t->log = &log;
            t->label = label;
            return t;
        };
        Ticker* a = make("a");
        Ticker* s = make("s");
        Ticker* b = make("b");
        TestWaker& waker = w.System<TestWaker>();
        w.SetSleeperWaker(&waker);
        // The first pass: s goes to sleep at its turn, and b wakes it again at
        // once; its hole is still open, so it is not called a second time.
        s->onTick = [&w](Ticker& self) {
            w.SleepFixedUpdate(&self);
            self.onTick = nullptr;
        };
        b->onTick = [&waker, s](Ticker& self) {
            waker.due = s;
            self.onTick = [&w = *self.world(), s](Ticker&) { w.SleepFixedUpdate(s); };
        };
        w.Step(0.02f);
        EXPECT_EQ(log, (std::vector<std::string>{"a", "s", "b"})) << c.what;
        w.Step(0.02f);  // awake again: s runs, then b puts it to sleep
        b->onTick = nullptr;
        ASSERT_TRUE(w.FixedUpdateAsleep(s)) << c.what;
        log.clear();
        c.arrange(w, waker, *a, *s, *b);
        w.Step(0.02f);
        EXPECT_EQ(log, c.secondPass) << c.what;
        a->onTick = b->onTick = nullptr;
        log.clear();
        w.Step(0.02f);
        EXPECT_EQ(log, c.thirdPass) << c.what;
        EXPECT_EQ(w.fixedUpdateSleepers(), 0) << c.what;
    }
}

// The hook lists hold only what runs: a disabled component, one on an inactive
// object (deactivated itself, or moved under an inactive parent) and a sleeper
// woken while inactive are out of the FixedUpdate pass, and back at their own
// turn (creation order) once they run again, even when that happens during the
// pass before their turn.
TEST(WorldHookLists, OnlyWhatRunsIsListedAndComesBackAtItsTurn) {
    struct Case {
        const char* what;
        std::function<void(platform::World&, Ticker&, Ticker&, platform::SceneObject*)> stop, restart;
    };
    const std::vector<Case> cases = {
        {"disabled", [](auto&, Ticker&, Ticker& s, auto*) { s.SetEnabled(false); },
         [](auto&, Ticker&, Ticker& s, auto*) { s.SetEnabled(true); }},
        {"object deactivated", [](auto&, Ticker&, Ticker& s, auto*) { s.gameObject()->SetActive(false); },
         [](auto&, Ticker&, Ticker& s, auto*) { s.gameObject()->SetActive(true); }},
        {"moved under an inactive parent",
         [](auto&, Ticker&, Ticker& s, platform::SceneObject* off) {
             s.transform()->SetParent(off->transform());
         },
         [](auto&, Ticker&, Ticker& s, auto*) { s.transform()->SetParent(nullptr); }},
        {"woken while inactive",
         [](platform::World& w, Ticker&, Ticker& s, auto*) {
             w.SleepFixedUpdate(&s);
             s.gameObject()->SetActive(false);
             w.WakeFixedUpdate(&s);
         },
         [](auto&, Ticker&, Ticker& s, auto*) { s.gameObject()->SetActive(true); }},
        {"activated by an earlier one during the pass",
         [](auto&, Ticker&, Ticker& s, auto*) { s.gameObject()->SetActive(false); },
         [](auto&, Ticker& a, Ticker& s, auto*) {
             a.onTick = [&s](Ticker& self) {
                 s.gameObject()->SetActive(true);
                 self.onTick = nullptr;
             };
         }},
    };
    for (const Case& c : cases) {
        platform::World w;
        std::vector<std::string> log;
        auto make = [&](const char* label) {
            auto* t = w.CreateObject(label)->AddComponent<Ticker>();
            t->log = &log;
            t->label = label;
            return t;
        };
        Ticker* a = make("a");
        Ticker* s = make("s");
        make("b");
        platform::SceneObject* off = w.CreateObject("off");
        off->SetActive(false);
        w.Step(0.02f);
        ASSERT_EQ(w.fixedUpdateCount(), 3u) << c.what;
        c.stop(w, *a, *s, off);
        EXPECT_EQ(w.fixedUpdateCount(), 2u) << c.what << ": out of the pass";
        log.clear();
        w.Step(0.02f);
        EXPECT_EQ(log, (std::vector<std::string>{"a", "b"})) << c.what;
        c.restart(w, *a, *s, off);
        log.clear();
        w.Step(0.02f);
        EXPECT_EQ(log, (std::vector<std::string>{"a", "s", "b"})) << c.what << ": back at its own turn";
        EXPECT_EQ(w.fixedUpdateCount(), 3u) << c.what;
    }
}

// Destroying most of many components keeps the others' creation order, in
// the hook lists and in the type lists, through the frames the holes stay open.
TEST(WorldHookLists, DestroyingManyKeepsTheOrderOfTheRest) {
    platform::World w;
    std::vector<std::string> log;
    std::vector<Ticker*> all;
    for (int i = 0; i < 40; ++i) {
        auto* t = w.CreateObject("t")->AddComponent<Ticker>();
        t->log = &log;
        t->label = std::to_string(i);
        all.push_back(t);
    }
    std::vector<std::string> kept;
    for (int i = 0; i < 40; ++i) {
        if (i % 3 == 0) {
            kept.push_back(std::to_string(i));
            continue;
        }
        w.Destroy(all[static_cast<size_t>(i)]);
        if (i == 10 || i == 39) {
            w.Step(0.02f);  // a frame in between: some holes are closed, some not yet
            log.clear();
        }
    }
    w.Step(0.02f);
    log.clear();
    w.Step(0.02f);
    EXPECT_EQ(log, kept);
    EXPECT_EQ(w.fixedUpdateCount(), kept.size());
    std::vector<std::string> found;
    for (Ticker* t : w.FindObjectsOfType<Ticker>()) found.push_back(t->label);
    EXPECT_EQ(found, kept);
}

}  // namespace

// A long session creates and destroys objects whose names and tags are never
// looked up again: the indexes must not keep them.
TEST(WorldIndexes, DestroyedObjectsLeaveTheNameAndTagIndexesAtOnce) {
    World w;
    w.SetBuildList({"Level"});
    int built = 0;
    w.SetSceneFactory([&](World& world, Scene& s) {
        ++built;
        for (int i = 0; i < 50; ++i) {
            SceneObject* o =
                world.CreateObjectIn(s, "Coin" + std::to_string(built) + "_" + std::to_string(i));
            o->SetTag("Tag" + std::to_string(built));
            world.CreateObjectIn(s, "Spark", o->transform());
        }
        return std::string();
    });
    SceneObject* keeper = w.CreateObject("Keeper");
    w.DontDestroyOnLoad(keeper);
    w.Step(1.f / 60);
    const size_t base = w.IndexEntries();
    EXPECT_EQ(base, 2u) << "one object: one name, one tag";

    w.LoadScene("Level");
    w.FlushSceneLoads();
    EXPECT_EQ(w.IndexEntries(), base + 2 * 100);
    SceneObject* first = w.Find("Coin1_0");
    ASSERT_NE(first, nullptr);
    w.Destroy(first);  // it and its child
    w.Step(1.f / 60);
    EXPECT_EQ(w.IndexEntries(), base + 2 * 98) << "gone within the frame, before anyone looks the name up";
    EXPECT_EQ(w.Find("Coin1_0"), nullptr);
    EXPECT_NE(w.Find("Coin1_1"), nullptr);

    // Level after level: what the indexes hold stays what is alive.
    for (int level = 0; level < 20; ++level) {
        w.LoadScene("Level");
        w.Step(1.f / 60);
    }
    EXPECT_EQ(w.IndexEntries(), base + 2 * 100);
    EXPECT_EQ(w.FindWithTag("Tag1"), nullptr);
    EXPECT_EQ(w.FindGameObjectsWithTag("Tag" + std::to_string(built)).size(), 50u);
    EXPECT_EQ(w.Find("Keeper"), keeper);
}

// Start waits only for what could start: a component that is disabled or on
// an inactive object is not looked at frame after frame, and starts once it
// can, in creation order with the others of that pass. One enabled by an
// earlier Start of the same pass starts in that pass; one enabled by a later
// Start, in the next pass.
TEST(WorldHookLists, OnlyWhatCouldStartWaitsForStart) {
    CallLog log;  // outlives the world, which logs OnDestroy as it goes
    World w;
    auto make = [&](const char* label, bool active) {
        SceneObject* o = w.CreateObject(label);
        o->SetActive(active);
        auto* r = o->AddComponent<LifecycleRecorder>();
        r->log = &log;
        r->label = label;
        return r;
    };
    LifecycleRecorder* a = make("a", true);
    LifecycleRecorder* off = make("off", false);
    LifecycleRecorder* b = make("b", true);
    LifecycleRecorder* disabled = make("disabled", true);
    disabled->SetEnabled(false);
    const size_t transforms = 3;  // of the active objects: components too
    EXPECT_EQ(w.waitingToStartCount(), 2u + transforms);
    w.Step(0.02f);
    EXPECT_TRUE(log.Has("a.Start") && log.Has("b.Start"));
    EXPECT_EQ(w.waitingToStartCount(), 0u) << "the inactive and the disabled one are not waiting";

    // Both come back in one frame: they start in creation order.
    disabled->SetEnabled(true);
    off->gameObject()->SetActive(true);
    EXPECT_EQ(w.waitingToStartCount(), 3u) << "the two and the transform of the activated object";
    log.lines.clear();
    w.Step(0.02f);
    EXPECT_EQ(log.IndexOf("off.Start") + 1, log.IndexOf("disabled.Start")) << "creation order";
    EXPECT_EQ(w.waitingToStartCount(), 0u);

    // Turned off and on again before it started: still one Start.
    LifecycleRecorder* late = make("late", true);
    late->SetEnabled(false);
    late->SetEnabled(true);
    log.lines.clear();
    w.Step(0.02f);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "late.Start"), 1);
    (void)a;
    (void)b;

    // Enabled by another's Start: in that pass when it comes later, else in
    // the next (a frame has a start pass before its fixed steps and one after).
    struct Enabler : Component {
        Component* target = nullptr;
        void Start() override { target->SetEnabled(true); }
    };
    LifecycleRecorder* before = make("before", true);
    before->SetEnabled(false);
    auto* enabler = w.CreateObject("enabler")->AddComponent<Enabler>();
    LifecycleRecorder* after = make("after", true);
    after->SetEnabled(false);
    auto* enabler2 = w.CreateObject("enabler2")->AddComponent<Enabler>();
    enabler->target = after;
    enabler2->target = before;
    log.lines.clear();
    w.Step(0.02f);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"after.OnEnable", "after.Start", "before.OnEnable", "before.Start"}))
        << "the later one started before the second enabler's Start ran";
}
