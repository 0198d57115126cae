// Buttons, groups, sequences, doors and event triggers, through the shipped
// button, multi-press button and door templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/stage/triggers/button.h"
#include "game/stage/triggers/door.h"
#include "game/stage/triggers/event_trigger.h"
#include "game/stage/triggers/multiple_buttons.h"
#include "game/stage/triggers/sequential_buttons.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/gfx/renderer.h"
#include "platform/ui/text_label.h"

using namespace platform;
using namespace Gloopa;

namespace {

// Presses triggers by calling OnTriggerEnter() with a tagged player or an untagged stranger, and
// collects the activations heard and the lines logged. Groups, sequences and doors are wired
// between BeginBuild() and EndBuild(), because they take up their members when created; a trigger
// assigned later is not heard. Animations and destruction need frames to show, while presses and
// resets act at once. Tests that loop over cases clear the shared lists and destroy their objects
// after each case where leftovers would count.
struct TriggerWorld : game_testing::GameFixture {
    SceneObject* player = nullptr;
    SceneObject* stranger = nullptr;
    std::vector<StageTrigger*> activations;  // every OnTriggerActivated heard, in order

    void SetUp() override {
        GameFixture::SetUp();
        player = world->CreateObject("Ball");
        player->SetTag("Player");
        stranger = world->CreateObject("Rock");
    }
    // Renames the object only after it has been created. Lines logged during creation therefore
    // carry the clone's name, such as Door(Clone), and later ones the name given here.
    template <class T>
    T* FromTemplate(const std::string& name, const std::string& objectName) {
        std::string error;
        SceneObject* o = assets().InstantiateTemplate(*world, name, nullptr, &error);
        EXPECT_NE(o, nullptr) << error;
        if (!o) return nullptr;
        o->SetName(objectName);
        return o->GetComponent<T>();
    }
    void Listen(StageTrigger* t) {
        t->OnTriggerActivated.Add(
            t, [this](StageTrigger* s) { activations.push_back(s); }, nullptr);
    }
    // Skips physics, so several presses can follow one another within a single frame.
    void Press(StageTrigger* t) { t->OnTriggerEnter(player->transform()); }
    static std::string CapState(const StageTrigger* t) {
        return t->GetComponentInChildren<Animator>()->CurrentStateName();
    }
    int LinesStartingWith(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test.
        for (const std::string& l : logLines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // Keeps the order of the log, so lines of different kinds can be checked as one sequence. A
    // line is added once per matching prefix, so the prefixes passed in must not overlap.
    std::vector<std::string> LinesStartingWithAny(std::initializer_list<const char*> prefixes) const {
        std::vector<std::string> out;
        for (const std::string& l : logLines)
            for (const char* p : prefixes)
                if (l.rfind(p, 0) == 0) out.push_back(l);
        return out;
    }
};

}  // namespace

TEST_F(TriggerWorld, ButtonActivatesOnceOnThePlayersFirstPressWithItsAnimationAndEffect) {
    auto* button = FromTemplate<Gloopa::Button>("elements/button", "Button");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->buttonActivationFX) << "the template's effect is found on creation";
    Listen(button);
    Frames(1);

    button->OnTriggerEnter(stranger->transform());
    Frames(2);
    EXPECT_TRUE(activations.empty());
    EXPECT_EQ(CapState(button), "Idle");

    Press(button);
    Frames(2);
    EXPECT_EQ(activations, std::vector<StageTrigger*>{button});
    EXPECT_TRUE(button->Activated());
    EXPECT_TRUE(button->buttonActivationFX->isPlaying());
    EXPECT_EQ(CapState(button), "Pressed");

    // The effect is stopped by hand so that finding it silent after the second press proves it was
    // not started again.
    button->buttonActivationFX->Stop(true);
    Press(button);
    Frames(1);
    EXPECT_EQ(activations.size(), 1u) << "a second press raises nothing";
    EXPECT_FALSE(button->buttonActivationFX->isPlaying()) << "and plays nothing";

    button->Deactivate();
    // Deactivate() resets the button at once, but the animator needs frames to reach the Released
    // state.
    Frames(2);
    EXPECT_EQ(CapState(button), "Released");
    EXPECT_TRUE(Logged("Deactivating button Button"));
    Press(button);
    EXPECT_EQ(activations.size(), 2u) << "after a reset the button activates again";
}

TEST_F(TriggerWorld, MultiPressButtonActivatesOnThePressThatUsesUpItsCountAndShowsWhatIsLeft) {
    struct Case {
        int count;
        int activatingPress;  // 1-based
    };
    // With a count of 3 the presses leave 2, 1 and 0, and the third activates. Counts of 0 and -2
    // are already used up, so the first press activates.
    for (Case c : {Case{3, 3}, Case{2, 2}, Case{1, 1}, Case{0, 1}, Case{-2, 1}}) {
        activations.clear();
        auto* b = FromTemplate<MultiActivationButton>("elements/multi_button", "Multi");
        ASSERT_NE(b, nullptr);
        b->activationCount = c.count;
        Listen(b);
        Frames(1);
        // Four presses exceed the largest count, so each case also covers presses after the
        // activation, which must raise nothing more.
        for (int press = 1; press <= 4; ++press) {
            Press(b);
            EXPECT_EQ(activations.size(), press >= c.activatingPress ? 1u : 0u)
                << "count " << c.count << ", press " << press;
            int shown = 0;
            for (auto& m : b->pressMarks) shown += m->activeSelf() ? 1 : 0;
            // There are five marks, so the expected number is held between 0 and 5. A count of 3
            // shows two marks after the first press and none after the third.
            EXPECT_EQ(shown, std::max(0, std::min(5, b->activationCount))) << "marks show the presses left";
            ASSERT_TRUE(b->pressesLeftLabel);
            // With no presses left the label is empty rather than showing 0.
            EXPECT_EQ(b->pressesLeftLabel->text,
                      b->activationCount > 0 ? std::to_string(b->activationCount) : std::string())
                << "and so does the number over it";
        }
        // No reset of its own: once reset from outside, the next press activates it again.
        b->Deactivate();
        // Read after the reset, so the check below measures the last press alone: it lowers the
        // count by one and activates immediately.
        const int left = b->activationCount;
        Press(b);
        EXPECT_EQ(activations.size(), 2u);
        EXPECT_EQ(b->activationCount, left - 1);
    }
}

TEST_F(TriggerWorld, GroupsActivateWhenEveryListingHasBeenCountedInAnyOrder) {
    struct Case {
        std::vector<int> members;  // indices into three buttons; repeats allowed
        std::vector<int> presses;
        // Counted from 1, which leaves 0 free to mean never.
        int activatesAfter;  // presses until the group activates; 0 never
    };
    const std::vector<Case> cases = {
        {{0, 1, 2}, {2, 0, 1}, 3}, {{0, 1}, {1, 0}, 2},
        {{0, 0, 1}, {0}, 0},     // listed twice: one activation counts twice...
        {{0, 0, 1}, {0, 1}, 2},  // ...so the other member completes it
        {{}, {0, 1, 2}, 0},      // an empty list never activates
    };
    // The group compares counted listings with the length of its list. For {0, 0, 1}, pressing
    // button 0 counts two of three, and pressing button 1 brings the third and activates it.
    for (const Case& c : cases) {
        activations.clear();
        world->BeginBuild();
        std::vector<Gloopa::Button*> buttons;
        for (int i = 0; i < 3; ++i)
            buttons.push_back(world->CreateObject("B" + std::to_string(i))->AddComponent<Gloopa::Button>());
        auto* group = world->CreateObject("Group")->AddComponent<MultipleButtons>();
        // Adds one entry per index, so a repeated index puts the same button into the list twice.
        for (int m : c.members) group->buttons.emplace_back(buttons[static_cast<size_t>(m)]);
        world->EndBuild();
        Listen(group);
        int activatedAt = 0;
        for (size_t p = 0; p < c.presses.size(); ++p) {
            Press(buttons[static_cast<size_t>(c.presses[p])]);
            // Keeps the first activating press only; a later activation would show up in the size
            // check below instead.
            if (!activations.empty() && activatedAt == 0) activatedAt = static_cast<int>(p) + 1;
        }
        EXPECT_EQ(activatedAt, c.activatesAfter) << "case with " << c.members.size() << " listings";
        EXPECT_LE(activations.size(), 1u);
        // The group goes first, while its buttons are still alive, so their listener lists can be
        // read afterwards.
        world->Destroy(group->gameObject());
        Frames(1);
        // Listen() was called on the group alone, so any listener left on this button would be the
        // group's. Button 0 is also the one listed twice, so both entries have to be gone.
        EXPECT_EQ(buttons[0]->OnTriggerActivated.ListenerCount(), 0u)
            << "a destroyed group leaves its members";
        for (auto* b : buttons) world->Destroy(b->gameObject());
        Frames(1);
    }
}

// The group counts members that have activated, not presses. B's single press makes it 1, A's
// first press adds nothing, and A's second makes it 2 and completes the group.
TEST_F(TriggerWorld, MultiPressGroupCountsItsMembersActivations) {
    auto* a = FromTemplate<MultiActivationButton>("elements/multi_button", "A");
    auto* b = FromTemplate<MultiActivationButton>("elements/multi_button", "B");
    a->activationCount = 2;
    b->activationCount = 1;
    world->BeginBuild();
    auto* group = world->CreateObject("Group")->AddComponent<MultipleMultiActivationButton>();
    group->buttons = {a, b};
    world->EndBuild();
    Listen(group);
    Press(b);
    Press(a);
    EXPECT_TRUE(activations.empty()) << "one member done, the other still needs a press";
    Press(a);
    EXPECT_EQ(activations, std::vector<StageTrigger*>{group});
    EXPECT_EQ(group->pressedCount, 2);
}

TEST_F(TriggerWorld, SequenceLogsEveryPressAndStartsOverOnAWrongOne) {
    struct Case {
        int size;
        std::vector<int> presses;
        std::vector<std::string> lines;  // "Pressed button" and "Deactivating button" lines, in order
        bool activated;
        // Index of the member awaited next. It equals the size once the sequence is complete and
        // falls back to 0 after a wrong press.
        int expectedAfter;
    };
    const std::string D0 = "Deactivating button S0", D1 = "Deactivating button S1",
                      D2 = "Deactivating button S2";
    // In {0, 2, 0} the first press moves the expected index to 1. Pressing 2 is then wrong: all
    // three members are reset, the unpressed S1 included, and the index returns to 0. The last
    // press is right again and leaves it at 1.
    const std::vector<Case> cases = {
        {3,
         {0, 1, 2},
         {"Pressed button 0 and expected is 0", "Pressed button 1 and expected is 1",
          "Pressed button 2 and expected is 2"},
         true,
         3},
        {3,
         {0, 2, 0},
         {"Pressed button 0 and expected is 0", "Pressed button 2 and expected is 1", D0, D1, D2,
          "Pressed button 0 and expected is 0"},
         false,
         1},
        // A wrong first press resets every member at once, so it can be pressed again.
        {3,
         {1, 1},
         {"Pressed button 1 and expected is 0", D0, D1, D2, "Pressed button 1 and expected is 0", D0, D1, D2},
         false,
         0},
        {1, {0}, {"Pressed button 0 and expected is 0"}, true, 1},
    };
    for (const Case& c : cases) {
        activations.clear();
        logLines.clear();
        std::vector<Gloopa::Button*> members;
        for (int i = 0; i < c.size; ++i)
            members.push_back(FromTemplate<Gloopa::Button>("elements/button", "S" + std::to_string(i)));
        world->BeginBuild();
        auto* seq = world->CreateObject("Sequence")->AddComponent<SequentialButtons>();
        // The position in this list is the index a member is logged and expected by; S0 to S2 are
        // named to match.
        for (auto* m : members) seq->buttons.emplace_back(m);
        world->EndBuild();
        Listen(seq);
        // No frames run between the presses, so a reset has to free the members immediately for
        // the next press to count.
        for (int p : c.presses) Press(members[static_cast<size_t>(p)]);
        EXPECT_EQ(LinesStartingWithAny({"Pressed button", "Deactivating button"}), c.lines);
        EXPECT_EQ(activations.size(), c.activated ? 1u : 0u);
        EXPECT_EQ(seq->nextActivationExpected, c.expectedAfter);
        // The sequence is destroyed before its members, and the frame after lets all of them go
        // before the next case reuses the names.
        world->Destroy(seq->gameObject());
        for (auto* m : members) world->Destroy(m->gameObject());
        Frames(1);
    }
}

TEST_F(TriggerWorld, SequenceResetPlaysTheReleaseOnlyOnPressedButtons) {
    std::vector<Gloopa::Button*> m;
    for (int i = 0; i < 3; ++i)
        m.push_back(FromTemplate<Gloopa::Button>("elements/button", "S" + std::to_string(i)));
    world->BeginBuild();
    auto* seq = world->CreateObject("Sequence")->AddComponent<SequentialButtons>();
    for (auto* b : m) seq->buttons.emplace_back(b);
    world->EndBuild();
    Frames(1);
    Press(m[0]);
    // Button 1 is expected here, so this press is wrong and resets the whole sequence, the button
    // just pressed included.
    Press(m[2]);
    Frames(2);
    EXPECT_EQ(CapState(m[0]), "Released");
    // The reset reaches this button too, but only a button that was pressed has a release to play.
    EXPECT_EQ(CapState(m[1]), "Idle") << "never pressed: no release";
    EXPECT_EQ(CapState(m[2]), "Released");
    EXPECT_FALSE(m[0]->Activated());
    EXPECT_FALSE(m[2]->Activated());
}

// A wrong press flashes every member red for a moment (their own colours come
// back after) and raises OnWrongPress for the buzz; a right press does neither.
TEST_F(TriggerWorld, WrongPressInASequenceFlashesTheButtonsRedAndBuzzes) {
    Record(SequentialButtons::OnWrongPress);
    std::vector<Gloopa::Button*> m;
    for (int i = 0; i < 2; ++i)
        m.push_back(FromTemplate<Gloopa::Button>("elements/button", "S" + std::to_string(i)));
    world->BeginBuild();
    auto* seq = world->CreateObject("Sequence")->AddComponent<SequentialButtons>();
    for (auto* b : m) seq->buttons.emplace_back(b);
    world->EndBuild();
    Frames(1);
    // Renderers and their colours are gathered before any press, at matching indices, so each can
    // be compared with its own colour after the flash.
    std::vector<Renderer*> renderers;
    std::vector<Color> own;
    for (auto* b : m)
        for (Renderer* r : b->gameObject()->GetComponentsInChildren<Renderer>()) {
            renderers.push_back(r);
            own.push_back(r->GetMaterial().color());
        }
    ASSERT_FALSE(renderers.empty());
    // True only when each renderer has the colour the sequence uses for a wrong press; a single
    // button left out makes it false.
    auto allRed = [&] {
        for (Renderer* r : renderers)
            if (r->GetMaterial().color() != seq->wrongPressColor) return false;
        return true;
    };
    Press(m[1]);  // the second first: wrong
    EXPECT_EQ(Count("SequentialButtons.OnWrongPress"), 1);
    EXPECT_TRUE(allRed());
    // The two waits bracket the flash: still on after 0.3 s, over after 0.6 s in total.
    Seconds(0.3f);
    EXPECT_TRUE(allRed());
    Seconds(0.3f);
    for (size_t i = 0; i < renderers.size(); ++i) EXPECT_EQ(renderers[i]->GetMaterial().color(), own[i]);
    // The wrong press has set the sequence back to its beginning, so the first button is the right
    // one now.
    Press(m[0]);  // right
    Frames(1);
    EXPECT_EQ(Count("SequentialButtons.OnWrongPress"), 1);
    EXPECT_FALSE(allRed());
}

TEST_F(TriggerWorld, DoorOpensOnEveryActivationOfItsTriggerAndNeverWithout) {
    auto* button = FromTemplate<Gloopa::Button>("elements/button", "Button");
    world->BeginBuild();
    SceneObject* doorObj = world->CreateObject("Door");
    auto* door = doorObj->AddComponent<Door>();
    // Set before EndBuild(), so the door begins listening to the button when it is created.
    door->openTrigger.Reset(button);
    world->EndBuild();
    // Created with no trigger, which logs a line under the clone's name because the renaming comes
    // afterwards.
    auto* shipped = FromTemplate<Door>("elements/door", "ShippedDoor");
    ASSERT_NE(shipped, nullptr);
    EXPECT_TRUE(shipped->anim) << "the template's animator is found among its children";
    EXPECT_EQ(LinesStartingWith("Door at 'Door(Clone)'"), 1) << "a door without trigger says so";
    Frames(1);

    Press(button);
    EXPECT_EQ(door->timesOpened, 1);
    // The button must be reset first; a second press on an activated button raises nothing and the
    // door would not open again.
    button->Deactivate();
    Press(button);
    EXPECT_EQ(door->timesOpened, 2) << "a trigger reset and activated again opens the door again";

    shipped->openTrigger.Reset(button);  // set after creation: never listened to
    button->Deactivate();
    // The first door hears this activation as well; the check concerns only the one whose trigger
    // came too late.
    Press(button);
    EXPECT_EQ(shipped->timesOpened, 0);

    world->Destroy(button->gameObject());
    Frames(1);
    world->Destroy(doorObj);
    Frames(1);  // the door's trigger is gone first: nothing to leave, nothing breaks
}

TEST_F(TriggerWorld, EventTriggerRaisesItsEventOnEveryEntryOfThePlayer) {
    std::string error;
    SceneObject* arch = assets().InstantiateTemplate(*world, "elements/event_trigger", nullptr, &error);
    ASSERT_NE(arch, nullptr) << error;
    auto* trigger = arch->GetComponent<EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    int calls = 0;
    trigger->OnPlayerEnterTrigger.AddListener(this, [&calls] { ++calls; });
    Frames(1);
    trigger->OnTriggerEnter(stranger->transform());
    EXPECT_EQ(calls, 0);
    // No reset between the entries: unlike a button, this trigger keeps no activated state and
    // raises its event on each one.
    for (int i = 1; i <= 3; ++i) {
        trigger->OnTriggerEnter(player->transform());
        EXPECT_EQ(calls, i);
    }
    // Shows that the call stored in the template runs too, next to the listener added by this
    // test.
    EXPECT_TRUE(arch->transform()->Find("Sparkle")->gameObject()->GetComponent<ParticleSystem>()->isPlaying())
        << "the authored call plays the sparkle";
}
