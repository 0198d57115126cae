// Headless bot runs with sound, played through SDL's disk audio driver: the
// file it writes is the game's mix, sample for sample in game time. The trace
// says what happened and which effects were started ("SoundEffects.OnSoundPlayed"),
// so each moment of play must start its own effect in the same frame, the
// effect must be heard there, the music must run under the whole of play, and
// with the music switched off the mix must be exactly silent between effects.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/audio/sound_bank.h"
#include "platform/core/prefs.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 48000;

struct TraceLine {
    long long frame;
    double t;
    std::string event;
    nlohmann::json args;
};

struct DiskAudioRun : ::testing::Test {
    fs::path dir;
    std::vector<int16_t> samples;
    std::vector<TraceLine> trace;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("gloopa_sound_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    /// Stores the ints, then runs the bot from `scene` until `limit` ("--levels 3").
    void Run(const std::string& scene, const std::string& limit,
             const std::map<std::string, int>& prefs = {}) {
        {
            auto store = platform::Prefs::Open((dir / "data" / "prefs.db").string());
            for (const auto& [k, v] : prefs) store->SetInt(k, v);
        }
        const std::string raw = (dir / "out.raw").string(), tracePath = (dir / "trace.jsonl").string();
        const std::string cmd = "SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=0 SDL_DISKAUDIOFILE=" + raw + " " +
                                std::string(GLOOPA_BINARY_DIR) +
                                "/app/gloopa --headless --autoplay --sound --scene " + scene + " " + limit +
                                " --data-dir " + (dir / "data").string() + " --trace " + tracePath +
                                " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(raw, std::ios::binary);
        ASSERT_TRUE(in) << "no disk audio file";
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        samples.resize(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        std::ifstream tr(tracePath);
        for (std::string line; std::getline(tr, line);) {
            const auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object()) trace.push_back({j["frame"], j["t"], j["event"], j["args"]});
        }
    }
    std::vector<TraceLine> Lines(const std::string& event) const {
        std::vector<TraceLine> out;
        for (const TraceLine& l : trace)
            if (l.event == event) out.push_back(l);
        return out;
    }
    std::vector<TraceLine> Played(const std::string& clip) const {
        std::vector<TraceLine> out;
        for (const TraceLine& l : Lines("SoundEffects.OnSoundPlayed"))
            if (l.args[0] == clip) out.push_back(l);
        return out;
    }
    bool PlayedInFrame(const std::string& clip, long long frame) const {
        for (const TraceLine& l : Played(clip))
            if (l.frame == frame) return true;
        return false;
    }
    double Rms(double from, double to) const {
        const size_t a = static_cast<size_t>(std::max(0.0, from) * kRate),
                     b = static_cast<size_t>(to * kRate);
        double sum = 0;
        size_t n = 0;
        for (size_t i = a; i < b && i < samples.size(); ++i, ++n) sum += double(samples[i]) * samples[i];
        return n ? std::sqrt(sum / n) : 0;
    }
    /// Every effect started is heard in its first frames.
    void ExpectEveryEffectHeard() const {
        for (const TraceLine& l : Lines("SoundEffects.OnSoundPlayed"))
            EXPECT_GT(Rms(l.t - 1.0 / 60, l.t + 0.08), 150) << l.args[0] << " at " << l.t;
    }
};

}  // namespace

TEST_F(DiskAudioRun, ThreeLevelsEachMomentStartsItsEffectOverMusic) {
    // Jelly machine, then every transport, then the first Twilight level.
    Run("Level17", "--levels 3", {{"CurrentLevel", 16}, {"ActualCurrentLevel", 16}});
    ASSERT_EQ(Lines("GameplayManager.OnLevelEnded").size(), 3u);
    const std::pair<const char*, const char*> moments[] = {
        {"Pipe.OnPipeActivation", "pipe_in"},
        {"Pipe.OnPipeDeactivation", "pipe_out"},
        {"HatchTransition.OnStartHatchTransition", "hatch"},
        {"WallHoleTransition.OnStartHoleTransition", "wall_hole"},
        {"JellyMachineTube.OnStartMovement", "machine_in"},
        {"JellyMachineTube.OnEndMovement", "machine_out"},
        {"Collectable.OnCollectableCollected", "coin"},
        {"GameplayManager.OnLevelEnded", "win"},
    };
    for (const auto& [event, clip] : moments) {
        const auto lines = Lines(event);
        EXPECT_FALSE(lines.empty()) << event << " never happened";
        for (const TraceLine& l : lines) EXPECT_TRUE(PlayedInFrame(clip, l.frame)) << clip << " at " << l.t;
        EXPECT_EQ(Played(clip).size(), lines.size()) << clip;
    }
    // The coins counting in tick, no faster than one every 60 ms.
    const auto steps = Lines("CoinUI.CurrencyHUD.OnCountStep");
    const auto ticks = Played("coin_tick");
    EXPECT_FALSE(steps.empty());
    EXPECT_GE(ticks.size(), 3u);
    for (const TraceLine& s : steps) {
        bool near = false;
        for (const TraceLine& t : ticks) near |= t.t <= s.t + 1e-9 && s.t - t.t < 0.07;
        EXPECT_TRUE(near) << "count step at " << s.t;
    }
    // One bounce per landing, on the frame of the landing's first bounce event.
    const auto bounces = Lines("BallMovement.OnBallBounce");
    const auto boings = Played("bounce");
    ASSERT_GE(boings.size(), 10u);
    for (size_t i = 1; i < boings.size(); ++i) EXPECT_GT(boings[i].t - boings[i - 1].t, 0.1) << boings[i].t;
    // (From a level's end to the next level the fanfare plays alone.)
    auto levelOver = [&](double t) {
        double ended = -1, loaded = -1;
        for (const TraceLine& l : trace) {
            if (l.t > t) break;
            if (l.event == "GameplayManager.OnLevelEnded") ended = l.t;
            if (l.event == "SceneManager.sceneLoaded") loaded = l.t;
        }
        return ended > loaded;
    };
    for (const TraceLine& b : bounces) {
        bool heard = false;
        for (const TraceLine& s : boings) heard |= s.t <= b.t + 1e-9 && b.t - s.t < 0.1;
        EXPECT_TRUE(heard || levelOver(b.t)) << "bounce at " << b.t;
    }
    ExpectEveryEffectHeard();
    // The music plays under all of it: no quiet half second once it has faded in,
    // up to the run's last traced moment (the stream follows game time; what a
    // device writes after the run is no part of the game).
    const double end = std::min(static_cast<double>(samples.size()) / kRate, trace.back().t);
    ASSERT_GT(end, 40);
    for (double t = 1.0; t + 0.5 < end; t += 0.5) EXPECT_GT(Rms(t, t + 0.5), 300) << "quiet at " << t;
}

TEST_F(DiskAudioRun, BreakingFloorsAndNearbyFireWarmUpsSound) {
    struct Case {
        const char* scene;
        const char* event;
        const char* clip;
    } cases[] = {{"Level13", "FloorBreakable.OnFloorBroken", "floor_break"},
                 {"Level21", "FireWarmUp.OnWarmUpStarted", "fire_warm"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        trace.clear();
        Run(c.scene, "--levels 1", {{"Music", 0}});
        const auto played = Played(c.clip);
        ASSERT_FALSE(played.empty());
        // Each one sounds on a frame its event was raised in (a warm-up far
        // below the ball is not heard, so not every event plays).
        for (const TraceLine& p : played) {
            bool raised = false;
            for (const TraceLine& l : Lines(c.event)) raised |= l.frame == p.frame;
            EXPECT_TRUE(raised) << c.clip << " at " << p.t;
        }
        if (std::string(c.clip) == "floor_break") {
            EXPECT_EQ(played.size(), Lines(c.event).size());
        }
        ExpectEveryEffectHeard();
    }
}

TEST_F(DiskAudioRun, WithoutMusicTheMixIsSilentBetweenEffects) {
    Run("Level1", "--max-seconds 8", {{"Music", 0}});
    // The file covers the whole run.
    EXPECT_GE(samples.size(), static_cast<size_t>(7.9 * kRate));
    EXPECT_GE(Played("bounce").size(), 2u);
    EXPECT_GE(Played("coin").size(), 1u);
    EXPECT_GE(Played("click").size(), 1u);  // the start screen's tap
    ExpectEveryEffectHeard();
    size_t loudOutside = 0;
    const auto started = Lines("SoundEffects.OnSoundPlayed");
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / kRate;
        bool inside = false;
        for (const TraceLine& s : started) {
            auto clip = Gloopa::SoundBank::Get(s.args[0]);
            const double length = clip ? clip->Seconds() : 1.5;
            inside |= t >= s.t - 0.05 && t <= s.t + length + 0.05;
        }
        if (!inside && samples[i] != 0) ++loudOutside;
    }
    EXPECT_EQ(loudOutside, 0u);
}

TEST_F(DiskAudioRun, TheTwoSwitchesMuteEffectsAndMusicApart) {
    struct Case {
        int soundMuted, music;
        bool heard;
    } cases[] = {{1, 0, false}, {1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.music);
        trace.clear();
        Run("Level1", "--max-seconds 5", {{"SoundMuted", c.soundMuted}, {"Music", c.music}});
        EXPECT_GE(samples.size(), static_cast<size_t>(4.9 * kRate));
        ASSERT_FALSE(Lines("BallMovement.OnBallBounce").empty());  // the run did bounce
        if (c.heard) {
            // Music alone: it runs on, and the bounces add nothing to it.
            EXPECT_GT(Rms(1, 5), 300);
            const double b = Lines("BallMovement.OnBallBounce").front().t;
            EXPECT_LT(Rms(b, b + 0.08), 2 * Rms(1, 5));
        } else {
            EXPECT_EQ(Rms(0, 5), 0);
        }
    }
}
