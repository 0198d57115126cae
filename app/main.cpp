// The gloopa executable: the game in a window, or headless (optionally with the
// autoplay bot). Prints one JSON line with the run's figures when headless.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/autoplay_bot.h"
#include "app/engine_setup.h"
#include "app/hot_reload.h"
#include "app/level_report.h"
#include "app/load_error_screen.h"
#include "app/options.h"
#include "app/query_options.h"
#include "app/run_stats.h"
#include "app/sound_setup.h"
#include "game/cheats/developer_tools.h"
#include "game/daily_gift/calendar_day.h"
#include "platform/core/data_folder_lock.h"
#include "platform/core/event_trace.h"
#include "platform/core/input_log.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/world.h"
#include "platform/gfx/application.h"
#ifdef GLOOPA_HAS_WINDOW
#include "platform/window/window_host.h"
#endif

using namespace gloopa_app;

namespace {

constexpr float kHeadlessFrame = 1.f / 60.f;

/// True when the run should stop after this frame.
bool ShouldStop(const Options& o, const platform::World& w, const RunStats& stats) {
    if (o.levels >= 0 && stats.LevelsDone(o.levels, w.clock().time)) return true;
    if (o.maxSeconds >= 0 && w.clock().time >= o.maxSeconds - 1e-6) return true;
    return false;
}

void CrashIfDue(const Options& o, const platform::World& w) {
    if (o.crashAt >= 0 && w.clock().time >= o.crashAt) {
        std::fflush(stdout);
        ::kill(::getpid(), SIGKILL);  // no clean-up at all, on purpose
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
#ifdef __EMSCRIPTEN__
    // The page passes its URL's query string as the only argument.
    auto parsed = ParseQueryOptions(argc > 1 ? argv[1] : "", error);
#else
    auto parsed = ParseOptions(argc, argv, error);
#endif
    if (!parsed) {
        std::fprintf(stderr, "gloopa: %s (gloopa --help lists the options)\n", error.c_str());
        return 2;
    }
    Options opts = *parsed;
    if (opts.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
#ifndef GLOOPA_HAS_WINDOW
    opts.headless = true;
#endif
#ifdef __EMSCRIPTEN__
    // A page cannot block in a loop of its own or start processes.
    opts.headless = false;
    opts.levelReport = false;
#endif
    if (opts.levelReport) return RunLevelReport(argv[0], opts);
    const auto wallStart = std::chrono::steady_clock::now();
    // An input log that cannot be played (a bad line, a frame of no time, a
    // screen of no size) ends the run before anything is opened or written.
    platform::InputReplay replay;
    if (!opts.replayPath.empty()) {
        if (auto st = replay.Load(opts.replayPath); !st.ok()) {
            platform::Log::Error(st.message());
            return 1;
        }
    }

    if (opts.dataDir.empty()) opts.dataDir = DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(opts.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "gloopa: cannot create data folder '%s': %s\n", opts.dataDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    // One writer per data folder, for the life of the process.
    std::string lockWhy;
    const auto folderLock = platform::DataFolderLock::Take(opts.dataDir, lockWhy);
#ifndef __EMSCRIPTEN__
    // (In the browser the console is the log: a file would grow in IndexedDB.)
    platform::Log::OpenFile(opts.dataDir + "/gloopa.log");
#endif
    if (!opts.tracePath.empty() && !platform::EventTrace::Open(opts.tracePath)) {
        std::fprintf(stderr, "gloopa: cannot write trace file '%s'\n", opts.tracePath.c_str());
        return 1;
    }

    int exitCode = 0;
    std::string summary;
    {
        if (!opts.clock.empty())
            Gloopa::DailyGifts::CalendarDay::SetToday(Gloopa::DailyGifts::CalendarDay::Parse(opts.clock));
        platform::World world;
        world.random().Seed(static_cast<uint64_t>(opts.seed));
        const std::string prefsPath = opts.dataDir + "/prefs.db";
        if (folderLock->state() == platform::DataFolderLock::State::TakenByAnother) {
            platform::Log::Warning("Data folder '" + opts.dataDir + "' is in use (" + lockWhy +
                                   "); this copy plays from its save, but its progress will not be kept.");
            world.SetPrefs(platform::Prefs::OpenForReading(prefsPath));
        } else {
            world.SetPrefs(platform::Prefs::Open(prefsPath));
        }
        if (opts.crashAfterCommit > 0) {
            platform::Prefs& prefs = world.prefs();
            prefs.AddAfterCommit([&prefs, n = opts.crashAfterCommit] {
                if (prefs.CommitCount() < n) return;
                std::fflush(stdout);
                ::kill(::getpid(), SIGKILL);  // right after the commit, no clean-up at all
            });
        }
        EngineSetup setup;
        if (std::string err = setup.Init(world, opts); !err.empty()) {
            platform::Log::Error(err);  // the log prints it; once is enough
            return 1;
        }
        platform::InputRecorder recorder;
        if (!opts.recordPath.empty() && !recorder.Open(opts.recordPath)) {
            platform::Log::Error("cannot write input log '" + opts.recordPath + "'");
            return 1;
        }
        if (!opts.recordPath.empty() || !opts.replayPath.empty()) {
            world.input().SetTap([&](std::vector<platform::InputEvent>& queued) {
                const long long frame = world.clock().frameCount;
                if (!opts.replayPath.empty()) replay.Frame(frame, queued, world.input(), opts.headless);
                recorder.Frame(frame, queued, world.input().screenSize(), world.clock().unscaledDeltaTime);
            });
        }
        OpenSound(world, opts);
        RunStats stats;
        std::unique_ptr<AutoplayBot> bot;
        if (opts.autoplay) bot = std::make_unique<AutoplayBot>(world);
        if (bot) bot->shop = opts.shop;
        if (bot) bot->gift = opts.gift;
        if (bot && opts.human) bot->SetHumanHand(std::make_unique<HumanHand>(opts.humanLike, opts.seed));

        // With nothing to start (the error line says why) the run ends here.
        if (!setup.StartFirstScene(world, opts)) return 1;
        if (opts.dev) Gloopa::SpawnDeveloperTools(world);
        std::unique_ptr<HotReload> reload;
        if (opts.dev) reload = std::make_unique<HotReload>(world, setup.assetsRoot());

        if (opts.headless) {
            // --time-from: the clock starts at the first frame past that game time.
            std::chrono::steady_clock::time_point timedStart;
            long long timedFirst = -1;
            // A scene that failed to load ends the run at once: there is
            // nothing to play, and the error line says what is wrong.
            // A load's cost: the frame that carries it out and the next one,
            // which starts the new objects and steps them for the first time.
            int loadsSeen = world.loadsDone();
            int loadFramesLeft = 0;
            double loadMs = 0;
            while (world.loadFailure().empty()) {
                if (opts.timeFrom >= 0 && timedFirst < 0 && world.clock().time >= opts.timeFrom) {
                    timedFirst = world.clock().frameCount;
                    timedStart = std::chrono::steady_clock::now();
                }
                if (bot) bot->BeforeFrame();
                const auto frameStart = std::chrono::steady_clock::now();
                // A replayed window run steps the frame durations it had.
                world.Step(opts.replayPath.empty()
                               ? kHeadlessFrame
                               : replay.FrameTime(world.clock().frameCount + 1, kHeadlessFrame));
                const double frameMs =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart)
                        .count();
                if (loadFramesLeft > 0) {
                    loadMs += frameMs;
                    if (--loadFramesLeft == 0) stats.AddLoad(loadMs);
                }
                if (world.loadsDone() != loadsSeen) {
                    loadsSeen = world.loadsDone();
                    loadMs = frameMs;
                    loadFramesLeft = 1;
                }
                if (reload) reload->AfterFrame();
                CrashIfDue(opts, world);
                if (ShouldStop(opts, world, stats)) break;
            }
            if (opts.timeFrom >= 0) {
                const long long frames = timedFirst < 0 ? 0 : world.clock().frameCount - timedFirst;
                const double ms = timedFirst < 0 ? 0.0
                                                 : std::chrono::duration<double, std::milli>(
                                                       std::chrono::steady_clock::now() - timedStart)
                                                       .count();
                stats.SetTimed(opts.timeFrom, frames, ms);
            }
        } else {
#ifdef GLOOPA_HAS_WINDOW
            platform::WindowOptions wo;
            wo.screenshotPath = opts.screenshotPath;
            wo.assetsDir = setup.assetsRoot();
            wo.width = opts.windowWidth;
            wo.height = opts.windowHeight;
            // A screenshot is the same picture on any display.
            if (!opts.screenshotPath.empty() && wo.width <= 0) {
                wo.width = 540;
                wo.height = 960;
            }
            // A screenshot run steps like a headless run, so its picture is reproducible.
            if (!opts.screenshotPath.empty()) wo.fixedFrame = kHeadlessFrame;
            wo.screenshotAt = opts.screenshotPath.empty() ? -1.f : opts.screenshotAt;
            if (!opts.replayPath.empty())
                wo.frameTime = [&](float measured) {
                    return replay.FrameTime(world.clock().frameCount + 1, measured);
                };
#ifdef __EMSCRIPTEN__
            // RunWindow does not return in the browser: this frame of main
            // stays as it is while the page runs. When the run stops, the
            // closing line goes to the console as a headless run prints it.
            wo.onStopped = [&] {
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
                        .count();
                platform::EventTrace::Close();
                std::printf("%s\n", stats.SummaryJson(world, ms).c_str());
                std::fflush(stdout);
            };
#endif
            LoadErrorScreen errorScreen(world);
            errorScreen.AfterFrame();  // the first scene may already have failed
            exitCode = platform::RunWindow(
                world, wo,
                [&](platform::World&) {
                    if (bot) bot->BeforeFrame();
                },
                [&](platform::World& w) {
                    if (reload) reload->AfterFrame();
                    CrashIfDue(opts, w);
                    errorScreen.AfterFrame();
                    return !ShouldStop(opts, w, stats);
                });
#endif
        }
        const double wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
        summary = stats.SummaryJson(world, wallMs);
        platform::Application::NotifyQuitting();
        // The world is destroyed here: every object gets its destruction hooks.
    }
    platform::EventTrace::Close();
    if (opts.headless) std::printf("%s\n", summary.c_str());
    // Any error line makes a headless run fail, so scripts and CI notice it.
    if (opts.headless && exitCode == 0 && platform::Log::ErrorCount() > 0) exitCode = 1;
    std::fflush(stdout);
    return exitCode;
}
