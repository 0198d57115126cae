// SDL events as the window feeds them to the world: synthesised events go
// through SDL's own queue, then SdlInput, then the world's Input frame.
#include "platform/window/sdl_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Input;
using platform::Vec2;

// Gives each test its own SdlInput and Input with SDL's event queue started afresh. The static
// builders make events, and Frame carries them through the queue into the input state, which the
// tests then read.
class SdlInputTest : public ::testing::Test {
  public:
    platform::SdlInput sdl;
    Input input;

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Both sizes are equal, so mouse coordinates keep their scale and just y is flipped: 900
        // from the top becomes 60 from the bottom.
        sdl.SetSizes(Vec2(540, 960), Vec2(540, 960));
    }
    void TearDown() override { SDL_Quit(); }

    static SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        // Marks a real mouse. SDL uses the special id SDL_TOUCH_MOUSEID for mouse events it makes
        // out of touches.
        e.button.which = 0;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event MouseMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = 0;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // SDL gives finger positions as fractions of the window, so 0.5, 0.5 lands on (270, 480) here.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    /// Pushes the events through SDL's queue, feeds what comes out, runs a frame.
    void Frame(const std::vector<SDL_Event>& events) {
        // The loop copies each event because SDL_PushEvent takes a non-const pointer. A result of
        // 1 means queued; 0 would mean an event filter dropped it.
        for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        SDL_Event e;
        while (SDL_PollEvent(&e)) sdl.Feed(e, input, false, false);
        // Comes after the queue is drained, so that the events just fed show up in the frame the
        // test reads next.
        input.BeginFrame();
    }
};

TEST_F(SdlInputTest, LeftMouseDragIsTheFirstFinger) {
    Frame({MouseButton(true, 100, 900)});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, platform::TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(100, 60));  // bottom-left origin
    EXPECT_TRUE(input.GetMouseButtonDown(0));

    // Two moves within one frame merge into one touch: the position is the last one, and the delta
    // runs from the previous frame, (100, 60) to (160, 80).
    Frame({MouseMotion(130, 900), MouseMotion(160, 880)});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, platform::TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(160, 80));
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(60, 20));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(input.mousePosition(), Vec2(160, 80));

    Frame({MouseButton(false, 160, 880)});
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // The released touch is still listed in the frame that reports the button going up, so its
    // absence is checked one frame later.
    Frame({MouseMotion(300, 500)});
    EXPECT_EQ(input.touchCount(), 0) << "a pointer with no button held is no finger";
    EXPECT_EQ(input.mousePosition(), Vec2(300, 460));
}

TEST_F(SdlInputTest, RealFingerKeepsTheFirstTouchAndTheMouseStaysAMouse) {
    Frame({Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f)});
    // The finger came first and is still down, so the mouse press and move add no second touch and
    // leave the finger where it was.
    Frame({MouseButton(true, 10, 10), MouseMotion(50, 10)});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(270, 480));
    Frame({MouseButton(false, 50, 10), Finger(SDL_FINGERUP, 77, 0.5f, 0.5f)});
    // An extra empty frame lets the ended touch drop out of the list.
    Frame({});
    EXPECT_EQ(input.touchCount(), 0);
}

// Two fingers: the first drives the primary button by its id; a second one
// resting on the screen neither takes it over nor keeps the first from
// pressing again.
TEST_F(SdlInputTest, RestingSecondFingerNeitherTakesNorBlocksThePrimaryButton) {
    Frame({Finger(SDL_FINGERDOWN, 11, 0.2f, 0.5f)});
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // This is the id Input hands out, not SDL's 11, so it is stored for comparison instead of
    // being written as a number.
    const int first = input.primaryFingerId();
    Frame({Finger(SDL_FINGERDOWN, 22, 0.8f, 0.5f)});
    EXPECT_EQ(input.primaryFingerId(), first);
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    Frame({Finger(SDL_FINGERMOTION, 22, 0.9f, 0.5f)});
    EXPECT_EQ(input.mousePosition(), Vec2(0.2f * 540, 480)) << "the second finger does not move the pointer";
    Frame({Finger(SDL_FINGERUP, 11, 0.2f, 0.5f)});
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.primaryFingerId(), -1) << "the resting finger does not take over";
    // Finger 22 has stayed down since its own press, so the count below is 2, while the primary
    // finger must be the new one at x 216.
    Frame({Finger(SDL_FINGERDOWN, 33, 0.4f, 0.5f)});
    EXPECT_TRUE(input.GetMouseButtonDown(0)) << "a new press with the other finger still resting";
    EXPECT_EQ(input.touchCount(), 2);
    ASSERT_NE(input.FindTouch(input.primaryFingerId()), nullptr);
    EXPECT_EQ(input.FindTouch(input.primaryFingerId())->position, Vec2(0.4f * 540, 480));
    Frame({Finger(SDL_FINGERMOTION, 33, 0.5f, 0.5f)});
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(input.mousePosition(), Vec2(270, 480));
}

// A press and a release that reach us between two frames: the press in one
// frame, the release in the next, so the tap counts (finger or mouse).
TEST_F(SdlInputTest, PressAndReleaseBetweenTwoFramesGiveAStartAndATap) {
    // Both rounds share one Input, so each must end with no touch left, or the next would not
    // start from a clean state.
    for (bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "mouse" : "finger");
        if (mouse)
            Frame({MouseButton(true, 100, 100), MouseButton(false, 100, 100)});
        else
            Frame({Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)});
        // The release was already fed as well, but it is held back for the next frame; reporting
        // both at once would hide the press.
        EXPECT_TRUE(input.GetMouseButtonDown(0));
        EXPECT_FALSE(input.GetMouseButtonUp(0));
        ASSERT_EQ(input.touchCount(), 1);
        EXPECT_EQ(input.GetTouch(0).phase, platform::TouchPhase::Began);
        Frame({});
        EXPECT_FALSE(input.GetMouseButtonDown(0));
        EXPECT_TRUE(input.GetMouseButtonUp(0));
        ASSERT_EQ(input.touchCount(), 1);
        EXPECT_EQ(input.GetTouch(0).phase, platform::TouchPhase::Ended);
        Frame({});
        EXPECT_EQ(input.touchCount(), 0);
        EXPECT_FALSE(input.GetMouseButtonUp(0));
    }
    // Two quick taps in one frame come out one after the other, in order.
    Frame({Finger(SDL_FINGERDOWN, 5, 0.1f, 0.5f), Finger(SDL_FINGERUP, 5, 0.1f, 0.5f),
           Finger(SDL_FINGERDOWN, 6, 0.9f, 0.5f), Finger(SDL_FINGERUP, 6, 0.9f, 0.5f)});
    std::vector<std::string> seen;
    // The first frame has already run, so the state is read before stepping on. Five rounds leave
    // room for two presses and two releases in frames of their own, at x 0.1 * 540 = 54 and 0.9 *
    // 540 = 486.
    for (int f = 0; f < 5; ++f) {
        if (input.GetMouseButtonDown(0))
            seen.push_back("down " + std::to_string(int(input.mousePosition().x)));
        if (input.GetMouseButtonUp(0)) seen.push_back("up " + std::to_string(int(input.mousePosition().x)));
        Frame({});
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"down 54", "up 54", "down 486", "up 486"}));
}

// The right button still registers as a mouse button, with index 1, but makes no touch.
TEST_F(SdlInputTest, RightButtonIsNoFinger) {
    Frame({MouseButton(true, 10, 10, SDL_BUTTON_RIGHT)});
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.GetMouseButtonDown(1));
}

}  // namespace
