// A run is reproducible: by its seed, and by an input log recorded with
// --record and fed back with --replay.
#include <gtest/gtest.h>

#include <algorithm>

#include "gloopa_process.h"

using namespace gloopa_test;

namespace {

// Plays the game in separate headless processes and compares what they leave behind. Runs that
// should match get a data folder each, so the second does not start from progress the first one
// saved. They are compared by their summary without wall time, which differs between equal runs,
// and by their whole trace. The other tests write input logs by hand, to see faulty lines refused
// and logged frame durations obeyed.
struct ReproducibleRun : ScratchDir {};

}  // namespace

TEST_F(ReproducibleRun, SameSeedGivesTheSameFiguresAndTrace) {
    const std::string common = "--headless --autoplay --levels 2 --seed 777 ";
    const GloopaRun a =
        Run(common + "--data-dir " + (dir / "a").string() + " --trace " + (dir / "a.trace").string());
    const GloopaRun b =
        Run(common + "--data-dir " + (dir / "b").string() + " --trace " + (dir / "b.trace").string());
    // Exit codes are asserted first, because the summary of a failed run would only give confusing
    // follow-up errors.
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    ASSERT_TRUE(a.Summary().is_object()) << a.out;
    EXPECT_EQ(a.Summary()["won"], 2);
    EXPECT_EQ(a.SummaryWithoutWallTime(), b.SummaryWithoutWallTime());
    const std::string traceA = ReadWhole(dir / "a.trace");
    // Two missing or empty traces would be equal too, so the size is checked before the
    // comparison.
    EXPECT_GT(traceA.size(), 1000u);
    // A plain truth check keeps a mismatch from printing both traces in full.
    EXPECT_TRUE(traceA == ReadWhole(dir / "b.trace")) << "the traces differ";
}

TEST_F(ReproducibleRun, ReplayOfARecordedAutoplayRunGivesTheSameRun) {
    const std::filesystem::path log = dir / "input.jsonl";
    const GloopaRun recorded = Run("--headless --autoplay --levels 2 --data-dir " + (dir / "a").string() +
                                   " --trace " + (dir / "a.trace").string() + " --record " + log.string());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    // An almost empty log would make the replay below meaningless, so the test stops here.
    ASSERT_GT(ReadWhole(log).size(), 100u) << "the bot's touches are in the log";
    // No bot this time: only the log drives the game.
    const GloopaRun replayed = Run("--headless --levels 2 --data-dir " + (dir / "b").string() + " --trace " +
                                   (dir / "b.trace").string() + " --replay " + log.string());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(recorded.Summary()["won"], 2);
    EXPECT_EQ(recorded.SummaryWithoutWallTime(), replayed.SummaryWithoutWallTime());
    EXPECT_TRUE(ReadWhole(dir / "a.trace") == ReadWhole(dir / "b.trace")) << "the traces differ";

    // Without the log the same flags win nothing: the replay really played.
    const GloopaRun idle = Run("--headless --max-seconds 40 --data-dir " + (dir / "c").string());
    EXPECT_EQ(idle.Summary()["won"], 0);
}

TEST_F(ReproducibleRun, BrokenInputLogIsRefusedWithItsLine) {
    struct Case {
        const char* secondLine;
        const char* message;
    };
    // Without a time limit: a frame of no time would otherwise never end the run.
    for (const Case& c : {
             // Each case is the second line of a log. Zero and negative values are both tried, and
             // for the screen one bad side is enough: 540 by -960 is refused.
             Case{R"({"frame": 4, "kind": "Wiggle", "x": 1, "y": 2})", "bad.jsonl:2: unknown kind 'Wiggle'"},
             Case{R"({"frame": 4, "kind": "Frame", "dt": 0})",
                  "bad.jsonl:2: expected a frame duration above 0 and at most 1 second, got 0"},
             Case{R"({"frame": 4, "kind": "Frame", "dt": -0.5})", "bad.jsonl:2: expected a frame duration"},
             Case{R"({"frame": 4, "kind": "Screen", "x": 0, "y": 0})",
                  "bad.jsonl:2: expected a screen size above 0, got 0x0"},
             Case{R"({"frame": 4, "kind": "Screen", "x": 540, "y": -960})",
                  "bad.jsonl:2: expected a screen size above 0"},
         }) {
        // The first line is valid, so the "2" in the message shows that lines are counted. Opening
        // the file empties it, and the temporary stream closes it before the game starts.
        std::ofstream(dir / "bad.jsonl") << R"({"frame": 3, "kind": "FingerDown", "x": 1, "y": 2})"
                                         << "\n"
                                         << c.secondLine << "\n";
        const GloopaRun r = Run("--headless --autoplay --data-dir " + (dir / "d").string() + " --replay " +
                                (dir / "bad.jsonl").string());
        // The path names a real file, so the flag itself is accepted. The faulty content ends the
        // run with status 1, not the 2 of a refused flag.
        EXPECT_EQ(r.exitCode, 1) << c.secondLine;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one fault, one line:\n" << r.err;
    }
}

TEST_F(ReproducibleRun, ReplayStepsTheLoggedFrameDurations) {
    // A window run's frames last what the display gave them; its log says so,
    // and a headless replay steps the same durations.
    std::ofstream(dir / "window.jsonl") << R"({"frame": 1, "kind": "Frame", "dt": 0.05})"
                                        << "\n"
                                        << R"({"frame": 1, "kind": "Screen", "x": 720, "y": 1280})"
                                        << "\n"
                                        << R"({"frame": 21, "kind": "Frame", "dt": 0.025})"
                                        << "\n";
    // The limit of 2 seconds is game time spread over both durations, which makes the frame count
    // predictable.
    const GloopaRun r = Run("--headless --max-seconds 2 --data-dir " + (dir / "d").string() + " --replay " +
                            (dir / "window.jsonl").string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Frames 1 to 20 take 20 x 0.05 = 1 second. The change at frame 21 leaves 1 second at 0.025,
    // which is 40 more. A fixed 1/60 second step would give about 120 instead of 60.
    EXPECT_EQ(r.Summary()["frames"], 20 + 40) << "20 frames of 0.05 s, then 40 of 0.025 s";
}
