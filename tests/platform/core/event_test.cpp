/*
 * Checks who gets called, and in what order, when an Event is raised while listeners are added,
 * removed or destroyed, and how a Subscription handle ties a pair to its own lifetime. A pair is
 * an owner, either a component or just an address used as a key, together with a handler. Most
 * tests append to a log from the handlers and compare it with the exact expected sequence. The
 * rule running through them is that a raise works on the pairs present when it began, except that
 * a destroyed component is skipped at once.
 */
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"

using namespace platform;

namespace {

// Logs "name:value" for each call. The log pointer has to be set before the first raise, as
// OnThing uses it unchecked.
struct Listener : Component {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnThing(int v) { log->push_back(name + ":" + std::to_string(v)); }
};

}  // namespace

TEST(Event, RaiseWithoutListenersDoesNothing) {
    Event<int> ev{"Test.OnNothing"};
    ev.Raise(3);
    EXPECT_EQ(ev.ListenerCount(), 0u);
}

TEST(Event, CallsInAddOrderAndTwiceWhenAddedTwice) {
    World w;
    std::vector<std::string> log;
    auto* a = w.CreateObject("a")->AddComponent<Listener>();
    auto* b = w.CreateObject("b")->AddComponent<Listener>();
    a->log = b->log = &log;
    a->name = "a";
    b->name = "b";
    Event<int> ev{"Test.OnThing"};
    ev.Add(a, &Listener::OnThing);
    ev.Add(b, &Listener::OnThing);
    ev.Add(a, &Listener::OnThing);
    ev.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1"}));

    // Remove takes out the last equal pair only.
    log.clear();
    // The pairs are a, b, a. Taking out the last equal one leaves a, b; taking out the first would
    // have left b, a.
    ev.Remove(a, &Listener::OnThing);
    ev.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2"}));
    // Removing a pair that is not there does nothing.
    ev.Remove(b, &Listener::OnThing);
    // The call before this one removed b's pair; this one finds nothing to remove.
    ev.Remove(b, &Listener::OnThing);
    log.clear();
    ev.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a:3"}));
}

TEST(Event, DestroyedListenerIsNotCalled) {
    World w;
    std::vector<std::string> log;
    SceneObject* o = w.CreateObject("a");
    auto* a = o->AddComponent<Listener>();
    a->log = &log;
    a->name = "a";
    Event<int> ev{"Test.OnThing"};
    ev.Add(a, &Listener::OnThing);
    w.Destroy(o);
    // Lets the destruction finish, so the raise comes when the component is already gone though no
    // one called Remove.
    w.Step(0.016f);
    ev.Raise(1);
    EXPECT_TRUE(log.empty());
}

TEST(Event, ChangesDuringARaiseApplyToTheNextRaise) {
    Event<> ev{"Test.OnChange"};
    std::vector<std::string> log;
    int keyB = 0, keyC = 0;
    std::function<void()> c = [&] { log.push_back("c"); };
    // The first raise starts with b and d. While it runs, b adds c and removes itself, so that
    // raise logs b, d. The new pair goes to the end of the list, so the next raise logs d, c.
    ev.Add(&keyB, [&] {
        log.push_back("b");
        ev.Add(&keyC, c);  // added during the raise: not called by it
        ev.Remove(&keyB);  // removed during the raise: still finishes this call
    });
    int keyD = 0;
    ev.Add(&keyD, [&] { log.push_back("d"); });
    ev.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "d"}));
    log.clear();
    ev.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"d", "c"}));
}

TEST(Event, PairRemovedDuringARaiseIsStillCalledByItButNotByLaterRaises) {
    Event<int> ev{"Test.OnSkip"};
    std::vector<std::string> log;
    int k1 = 0, k2 = 0;
    ev.Add(&k1, [&](int depth) {
        log.push_back("1@" + std::to_string(depth));
        // Only the outermost call removes and raises again; without the depth test the nested
        // raise would recurse without end.
        if (depth == 0) {
            ev.Remove(&k2);
            ev.Raise(1);  // begins after the removal: k2 is gone for it
        }
    });
    ev.Add(&k2, [&](int depth) { log.push_back("2@" + std::to_string(depth)); });
    ev.Raise(0);
    // The nested raise runs to its end inside the first handler, so "1@1" comes before "2@0". The
    // outer raise began while k2 was still listed and so still calls it.
    EXPECT_EQ(log, (std::vector<std::string>{"1@0", "1@1", "2@0"}));
    log.clear();
    ev.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"1@2"}));
    EXPECT_EQ(ev.ListenerCount(), 1u);
}

TEST(Event, ListenerDestroyedDuringARaiseIsSkipped) {
    World w;
    std::vector<std::string> log;
    SceneObject* ob = w.CreateObject("b");
    auto* b = ob->AddComponent<Listener>();
    b->log = &log;
    b->name = "b";
    Event<int> ev{"Test.OnThing"};
    int key = 0;
    // Destroy is enough, with no Step in between. This is the opposite of Remove, after which the
    // running raise still calls the pair.
    ev.Add(&key, [&](int) { w.Destroy(ob); });
    ev.Add(b, &Listener::OnThing);
    ev.Raise(1);
    EXPECT_TRUE(log.empty()) << "a listener whose object was destroyed is not called, even in the same raise";
}

TEST(Event, HandlerThatAddsManyPairsKeepsRunningOnItsOwnState) {
    // Enough Adds to outgrow the storage while the adding handler still runs.
    // Its one-pointer capture sits inside the stored handler, so reading it
    // after the Adds touches freed memory if the storage was let go (a
    // sanitizer run reports it; the counts below catch lost or early pairs).
    struct State {
        Event<>* ev;
        // Each element's address serves as the key of one added pair, so the vector must not be
        // resized while the event is in use.
        std::vector<int> keys = std::vector<int>(64);
        int calledAdded = 0;
        std::vector<std::string> log;
    };
    Event<> ev{"Test.OnGrow"};
    State st{&ev, std::vector<int>(64), 0, {}};
    int tag = 0;
    // Captures a plain pointer by value, so the capture is stored in the handler itself and not in
    // this function's frame.
    ev.Add(&tag, [s = &st] {
        for (int& k : s->keys) s->ev->Add(&k, [s] { ++s->calledAdded; });
        s->log.push_back("adder");
    });
    ev.Raise();
    EXPECT_EQ(st.log, (std::vector<std::string>{"adder"}));
    EXPECT_EQ(st.calledAdded, 0) << "pairs added during a raise wait for the next one";
    // Without this the second raise would run the adder again and append another 64 pairs.
    ev.Remove(&tag);
    ev.Raise();
    EXPECT_EQ(st.calledAdded, static_cast<int>(st.keys.size()));
}

namespace {

// Keeps its subscription as a member, so destroying the component also drops the handle.
struct Holder : Component {
    std::vector<std::string>* log = nullptr;
    Subscription sub;
    void OnThing(int v) { log->push_back("held:" + std::to_string(v)); }
};

}  // namespace

TEST(Subscription, DroppingTheHandleRemovesOnlyItsOwnPair) {
    World w;
    std::vector<std::string> log;
    auto* a = w.CreateObject("a")->AddComponent<Listener>();
    a->log = &log;
    a->name = "a";
    Event<int> ev{"Test.OnThing"};
    {
        // Makes a pair equal to the one added by hand below. Raise(1) calls both; when the handle
        // goes out of scope one pair is left for Raise(2).
        Subscription s = ev.Subscribe(a, &Listener::OnThing);
        ev.Add(a, &Listener::OnThing);  // a second, hand-added pair stays
        ev.Raise(1);
    }
    ev.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:1", "a:2"}));
    EXPECT_EQ(ev.ListenerCount(), 1u);
}

TEST(Subscription, MovedHandleKeepsThePairAndResetLeavesOnce) {
    World w;
    std::vector<std::string> log;
    auto* a = w.CreateObject("a")->AddComponent<Listener>();
    a->log = &log;
    a->name = "a";
    Event<int> ev{"Test.OnThing"};
    Subscription outer;
    {
        Subscription inner = ev.Subscribe(a, &Listener::OnThing);
        // Ownership passes to outer and leaves inner empty, so the end of inner's scope does not
        // remove the pair.
        outer = std::move(inner);
        EXPECT_FALSE(inner);
    }
    ev.Raise(1);
    EXPECT_TRUE(outer);
    outer.Reset();
    // The handle is already empty, so a second Reset does nothing.
    outer.Reset();
    ev.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1"}));
    EXPECT_EQ(ev.ListenerCount(), 0u);
}

TEST(Subscription, ComponentHoldingItLeavesTheEventWhenDestroyed) {
    World w;
    std::vector<std::string> log;
    Event<int> ev{"Test.OnThing"};
    auto* obj = w.CreateObject("h");
    auto* h = obj->AddComponent<Holder>();
    h->log = &log;
    h->sub = ev.Subscribe(h, &Holder::OnThing);
    ev.Raise(1);
    w.Destroy(obj);
    w.Step(1.f / 60.f);
    // Checked before the next raise: the pair has left the list, rather than being skipped when
    // its turn comes.
    EXPECT_EQ(ev.ListenerCount(), 0u);
    ev.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"held:1"}));
}

TEST(Subscription, LambdaHandleDroppedDuringARaiseIsStillCalledByIt) {
    Event<int> ev{"Test.OnThing"};
    std::vector<int> seen;
    static int keyA, keyB;
    // Declared before first because first's handler captures it; it is filled in only after that
    // handler has been subscribed.
    Subscription second;
    Subscription first = ev.Subscribe(&keyA, [&](int v) {
        seen.push_back(v);
        second.Reset();
    });
    second = ev.Subscribe(&keyB, [&](int v) { seen.push_back(v * 10); });
    ev.Raise(1);
    ev.Raise(2);
    // Raise(1) gives 1 and then 10, although the first handler has just dropped the second's
    // handle. Raise(2) reaches the first handler alone, where Reset on the empty handle has no
    // effect.
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 2}));
}
