// A headless bot run with sound, played through SDL's disk audio driver: the
// file it writes is the game's mix, sample for sample in game time, so its loud
// moments must sit on the trace's bounces, coins and clicks, with silence
// between them, and a muted store must give silence throughout.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/prefs.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 48000;

struct Sounded {
    double t;
    std::string event;
    double length;  // seconds the effect lasts
};

struct DiskAudioRun : ::testing::Test {
    fs::path dir;
    std::vector<int16_t> samples;
    std::vector<Sounded> sounded;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("gloopa_sound_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    void Run(double seconds) {
        const std::string raw = (dir / "out.raw").string(), trace = (dir / "trace.jsonl").string();
        const std::string cmd = "SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=0 SDL_DISKAUDIOFILE=" + raw + " " +
                                std::string(GLOOPA_BINARY_DIR) +
                                "/app/gloopa --headless --autoplay --sound --scene Level1 --max-seconds " +
                                std::to_string(seconds) + " --data-dir " + (dir / "data").string() +
                                " --trace " + trace + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(raw, std::ios::binary);
        ASSERT_TRUE(in) << "no disk audio file";
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        samples.resize(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        std::ifstream tr(trace);
        for (std::string line; std::getline(tr, line);) {
            const auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_object()) continue;
            const std::string ev = j["event"];
            const double t = j["t"];
            if (ev == "BallMovement.OnBallBounce") sounded.push_back({t, ev, 0.2});
            if (ev == "Collectable.OnCollectableCollected") sounded.push_back({t, ev, 0.39});
            if (ev == "CanvasManager.OnStartScreenClosed")
                sounded.push_back({t, ev, 0.04});  // the start click
        }
    }
    double Rms(double from, double to) const {
        const size_t a = static_cast<size_t>(std::max(0.0, from) * kRate),
                     b = static_cast<size_t>(to * kRate);
        double sum = 0;
        size_t n = 0;
        for (size_t i = a; i < b && i < samples.size(); ++i, ++n) sum += double(samples[i]) * samples[i];
        return n ? std::sqrt(sum / n) : 0;
    }
};

}  // namespace

TEST_F(DiskAudioRun, LoudAtBouncesAndCoinsSilentBetween) {
    Run(8);
    // The file covers the whole run.
    EXPECT_GE(samples.size(), static_cast<size_t>(7.9 * kRate));
    int bounces = 0, coins = 0;
    for (const Sounded& s : sounded) {
        bounces += s.event == "BallMovement.OnBallBounce";
        coins += s.event == "Collectable.OnCollectableCollected";
        // A sound starts with the frame it was raised in (a frame early at most).
        EXPECT_GT(Rms(s.t - 1.0 / 60, s.t + 0.06), 500) << s.event << " at " << s.t;
    }
    EXPECT_GE(bounces, 2);
    EXPECT_GE(coins, 1);
    // Away from every effect the mix is exactly silent.
    size_t loudOutside = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / kRate;
        bool inside = false;
        for (const Sounded& s : sounded) inside |= t >= s.t - 0.05 && t <= s.t + s.length + 0.05;
        if (!inside && samples[i] != 0) ++loudOutside;
    }
    EXPECT_EQ(loudOutside, 0u);
}

TEST_F(DiskAudioRun, MutedStoreWritesSilence) {
    platform::Prefs::Open((dir / "data" / "prefs.db").string())->SetInt("SoundMuted", 1);
    Run(5);
    EXPECT_GE(samples.size(), static_cast<size_t>(4.9 * kRate));
    ASSERT_FALSE(sounded.empty());  // the run did bounce
    EXPECT_EQ(Rms(0, 5), 0);
}
