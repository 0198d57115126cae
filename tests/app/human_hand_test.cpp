// The human-like finger between the bot and the game: late, one press or
// release a frame, overshooting a stopped swerve, aiming off by a seeded error.
#include "app/human_hand.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/world.h"

using gloopa_app::HumanHand;
using gloopa_app::HumanLike;
using platform::Vec2;

namespace {

// Sixty frames a second, so the expected frame numbers below are seconds times 60.
constexpr float kFrame = 1.f / 60.f;

// What the game can read from its input after one frame; `down` and `up` are edges, `held` is the
// state between them.
struct Seen {
    int frame;
    bool down, held, up;
    float x;
};

// Drives a hand for `frames` frames; `script(frame, hand)` plays the bot.
template <class Script>
std::vector<Seen> Play(const HumanLike& how, int frames, Script script) {
    platform::World world;
    // The fixed seed and the fresh world give each call the same starting point, so two calls with
    // one script differ only by `how`.
    HumanHand hand(how, 7);
    std::vector<Seen> seen;
    for (int f = 0; f < frames; ++f) {
        // The order matters: the script hands its moves to the hand, Flush passes on what is due
        // to the world's input, and only after Step is that input sampled.
        script(f, hand);
        hand.Flush(world.input(), kFrame);
        world.Step(kFrame);
        const platform::Input& in = world.input();
        seen.push_back({f, in.GetMouseButtonDown(0), in.GetMouseButton(0), in.GetMouseButtonUp(0),
                        in.mousePosition().x});
    }
    return seen;
}

// `what` picks which flag to look for; -1 means it was never set.
int FirstFrame(const std::vector<Seen>& s, bool Seen::*what) {
    for (const Seen& e : s)
        if (e.*what) return e.frame;
    return -1;
}

}  // namespace

TEST(HumanHand, FingerFollowsTheBotAReactionLateAndTapsStayTaps) {
    struct Case {
        float reaction;
        // The reaction in frames: 0.1 s * 60 = 6 and 0.25 s * 60 = 15.
        int pressFrame;
    } cases[] = {{0.f, 0}, {0.1f, 6}, {0.25f, 15}};
    for (const Case& c : cases) {
        HumanLike how{c.reaction, 0.f, 0.f};
        // A tap: press, then release the next frame.
        auto seen = Play(how, 40, [](int f, HumanHand& h) {
            if (f == 0) h.Press({100, 100});
            if (f == 1) h.Release({100, 100});
        });
        EXPECT_EQ(FirstFrame(seen, &Seen::down), c.pressFrame) << c.reaction;
        // The release is late by the same amount as the press, so the tap still lasts one frame.
        EXPECT_EQ(FirstFrame(seen, &Seen::up), c.pressFrame + 1) << c.reaction;
    }
    // Press, release and press queued in one frame still reach the game one a frame.
    auto seen = Play(HumanLike{0.f, 0.f, 0.f}, 5, [](int f, HumanHand& h) {
        if (f == 0) {
            h.Press({10, 10});
            h.Release({10, 10});
            h.Press({20, 20});
        }
    });
    EXPECT_TRUE(seen[0].down);
    EXPECT_TRUE(seen[1].up);
    EXPECT_TRUE(seen[2].down);
}

TEST(HumanHand, AStoppedSwerveRunsOnInItsDirection) {
    auto drag = [](int f, HumanHand& h) {
        if (f == 0) h.Press({100, 100});
        // Moves 5 to the right each frame, from x = 105 on frame 1 to x = 150 on frame 10.
        if (f >= 1 && f <= 10) h.Drag({100.f + 5.f * f, 100});
        if (f == 11) h.Release({150, 100});
    };
    const auto exact = Play(HumanLike{0.f, 0.f, 0.f}, 30, drag);
    const auto human = Play(HumanLike{0.f, 0.f, 0.2f}, 30, drag);
    const int upExact = FirstFrame(exact, &Seen::up), upHuman = FirstFrame(human, &Seen::up);
    EXPECT_EQ(upExact, 11);
    EXPECT_GT(upHuman, upExact);
    // An overshoot of 0.2 s is 12 frames, and one more is allowed, so the release comes by frame
    // 24.
    EXPECT_LE(upHuman, upExact + 13);
    EXPECT_GT(human[upHuman].x, 150.f) << "the finger ran on to the right";
}

TEST(HumanHand, AimErrorIsSeededPerStageAndDrawnAgainAfterARelease) {
    HumanLike how{0.f, 6.f, 0.f};
    HumanHand a(how, 1), b(how, 1), c(how, 2);
    // The two addresses stand for two stages; the values behind them play no part here.
    int stage1 = 0, stage2 = 0;
    const float a1 = a.AimOffsetDeg(&stage1);
    EXPECT_EQ(a.AimOffsetDeg(&stage1), a1) << "steady while on one stage";
    EXPECT_EQ(b.AimOffsetDeg(&stage1), a1) << "the same seed aims the same";
    EXPECT_NE(c.AimOffsetDeg(&stage1), a1);
    EXPECT_NE(a.AimOffsetDeg(&stage2), a1);
    // The hand is already on stage2, so only the release can account for the new offset.
    const float before = a.AimOffsetDeg(&stage2);
    a.Release({0, 0});
    EXPECT_NE(a.AimOffsetDeg(&stage2), before);
    HumanHand exact(HumanLike{0.f, 0.f, 0.f}, 1);
    EXPECT_EQ(exact.AimOffsetDeg(&stage1), 0.f);
}
