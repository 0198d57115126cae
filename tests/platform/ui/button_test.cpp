/*
 * Sends touches through a world's input, steps frames and counts the clicks that arrive, to check
 * where a button can be hit, what may cover it and when it counts as pressed. Each case builds its
 * own ButtonScene, so no press or click carries over. The buttons report through counters in the
 * scene, whose addresses they are given when made.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_system.h"
#include "ui_test_scene.h"

using namespace platform;
using namespace ui_test;

namespace {

// A canvas with button A, and an optional panel over it with a CanvasGroup.
struct ButtonScene {
    World w;
    Canvas* canvas = nullptr;
    Button* a = nullptr;
    int clicksA = 0, clicksCover = 0;

    // The button keeps the address of clicksA, so a scene must stay where it was built and not be
    // copied or moved while in use.
    ButtonScene() {
        w.input().SetScreenSize({1080, 1920});
        canvas = MakeCanvas(w);
        a = MakeButton(w, canvas->transform(), "A", {0, 0}, {200, 100}, &clicksA);
    }
};

}  // namespace

TEST(Button, PressAndReleaseInsideClicks) {
    struct Case {
        const char* what;
        Vec2 down, up;  // offsets from A's centre, screen pixels
        int clicks;
    };
    // The screen is twice the 540 x 960 canvas, so the 200 x 100 button covers 400 x 200 pixels,
    // reaching 200 and 100 from its centre. An offset of (190, 90) is therefore just inside and
    // 300 is outside either way. Both ends of the touch must lie on the button for a click.
    const Case cases[] = {
        {"inside", {0, 0}, {0, 0}, 1},
        {"near the corner, inside", {190, 90}, {-190, -90}, 1},
        {"outside", {300, 0}, {300, 0}, 0},
        {"pressed inside, released outside", {0, 0}, {0, 300}, 0},
        {"pressed outside, released inside", {0, 300}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        ButtonScene s;
        const Vec2 at = CenterOf(s.a);
        Tap(s.w, at + c.down, at + c.up);
        EXPECT_EQ(s.clicksA, c.clicks) << c.what;
    }
}

TEST(Button, GroupsAndDrawOrderDecideWhoGetsTheTouch) {
    enum class Cover {
        None,
        BlockingPanel,
        PassThroughPanel,
        OverlappingButton,
        NonInteractableGroup,
        HigherCanvas
    };
    struct Case {
        const char* what;
        Cover cover;
        int clicksA, clicksCover;
    };
    const Case cases[] = {
        {"nothing in front", Cover::None, 1, 0},
        {"a panel in front catches the touch", Cover::BlockingPanel, 0, 0},
        {"a panel whose group lets touches through", Cover::PassThroughPanel, 1, 0},
        {"a later sibling button is on top", Cover::OverlappingButton, 0, 1},
        {"a group that is not interactable", Cover::NonInteractableGroup, 0, 0},
        {"a button on a canvas sorted higher", Cover::HigherCanvas, 0, 1},
    };
    for (const Case& c : cases) {
        ButtonScene s;
        Transform* root = s.canvas->transform();
        switch (c.cover) {
            case Cover::None:
                break;
            case Cover::BlockingPanel:
            case Cover::PassThroughPanel: {
                // The panel is as large as the canvas and is made after A, so it lies in front of
                // A wherever the touch lands. Its half-transparent colour does not let touches
                // through; only the group's blocksRaycasts differs between the two cases.
                RectTransform* panel = MakeRect(s.w, root, "Panel", {0, 0}, {540, 960});
                panel->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);
                panel->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts =
                    c.cover == Cover::BlockingPanel;
                break;
            }
            case Cover::OverlappingButton:
                // B spans -50 to 150 across, so it covers A's centre at 0, where the tap lands.
                MakeButton(s.w, root, "B", {50, 0}, {200, 100}, &s.clicksCover);
                break;
            case Cover::NonInteractableGroup:
                // The group sits on A itself and switches it off without any change to the
                // button's own interactable flag.
                s.a->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
                break;
            case Cover::HigherCanvas: {
                // Created first but sorted above the first canvas.
                Canvas* top = MakeCanvas(s.w, "Top", 5);
                MakeButton(s.w, top->transform(), "T", {0, 0}, {100, 100}, &s.clicksCover);
                break;
            }
        }
        Tap(s.w, CenterOf(s.a));
        EXPECT_EQ(s.clicksA, c.clicksA) << c.what;
        EXPECT_EQ(s.clicksCover, c.clicksCover) << c.what;
    }
}

TEST(Button, ListenersAndPressedState) {
    ButtonScene s;
    const Vec2 at = CenterOf(s.a);
    int other = 0;
    // The address of other serves both as the counter and as the key that RemoveListener looks
    // for.
    s.a->onClick.AddListener(&other, [&other] { ++other; });
    s.w.input().Press(at);
    // Input takes effect when the world steps, so the pressed state is read only after a Step.
    s.w.Step(1.f / 60.f);
    EXPECT_TRUE(s.a->isPressed());
    s.w.input().Release(at);
    s.w.Step(1.f / 60.f);
    EXPECT_FALSE(s.a->isPressed());
    EXPECT_EQ(other, 1);
    s.a->onClick.RemoveListener(&other);
    Tap(s.w, at);
    EXPECT_EQ(other, 1);
    // A's own counter saw both taps, as removing one listener leaves the others attached.
    EXPECT_EQ(s.clicksA, 2);
    s.a->onClick.RemoveAllListeners();
    s.a->interactable = false;
    Tap(s.w, at);
    EXPECT_EQ(s.clicksA, 2);
    // A press and release between two frames still clicks (a quick tap):
    // pressed in the first frame, released and clicked in the next.
    s.a->interactable = true;
    // The earlier listeners are all gone, so one is added again. The count still stands at 1, and
    // only the quick tap can raise it to 2.
    s.a->onClick.AddListener(&other, [&other] { ++other; });
    s.w.input().Press(at);
    s.w.input().Release(at);
    s.w.Step(1.f / 60.f);
    EXPECT_EQ(other, 1);
    s.w.Step(1.f / 60.f);
    EXPECT_EQ(other, 2);
}
