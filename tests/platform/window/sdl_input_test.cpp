// SDL events as the window feeds them to the world: synthesised events go
// through SDL's own queue, then SdlInput, then the world's Input frame.
#include "platform/window/sdl_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::Input;
using platform::Vec2;

class SdlInputTest : public ::testing::Test {
  public:
    platform::SdlInput sdl;
    Input input;

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        sdl.SetSizes(Vec2(540, 960), Vec2(540, 960));
    }
    void TearDown() override { SDL_Quit(); }

    static SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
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
        for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        SDL_Event e;
        while (SDL_PollEvent(&e)) sdl.Feed(e, input, false, false);
        input.BeginFrame();
    }
};

TEST_F(SdlInputTest, LeftMouseDragIsTheFirstFinger) {
    Frame({MouseButton(true, 100, 900)});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, platform::TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(100, 60));  // bottom-left origin
    EXPECT_TRUE(input.GetMouseButtonDown(0));

    Frame({MouseMotion(130, 900), MouseMotion(160, 880)});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, platform::TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(160, 80));
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(60, 20));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(input.mousePosition(), Vec2(160, 80));

    Frame({MouseButton(false, 160, 880)});
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    Frame({MouseMotion(300, 500)});
    EXPECT_EQ(input.touchCount(), 0) << "a pointer with no button held is no finger";
    EXPECT_EQ(input.mousePosition(), Vec2(300, 460));
}

TEST_F(SdlInputTest, RealFingerKeepsTheFirstTouchAndTheMouseStaysAMouse) {
    Frame({Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f)});
    Frame({MouseButton(true, 10, 10), MouseMotion(50, 10)});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(270, 480));
    Frame({MouseButton(false, 50, 10), Finger(SDL_FINGERUP, 77, 0.5f, 0.5f)});
    Frame({});
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(SdlInputTest, RightButtonIsNoFinger) {
    Frame({MouseButton(true, 10, 10, SDL_BUTTON_RIGHT)});
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.GetMouseButtonDown(1));
}

}  // namespace
