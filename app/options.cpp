/*
 * Turns the command line into an Options value, and supplies the usage text and the default data
 * folder. ParseOptions walks the arguments once from left to right; small strict parsers turn text
 * into numbers, and each branch checks its range before it stores anything. The first bad argument
 * ends the parse with a message in error and an empty result, which main prints before it exits
 * with code 2. The data folder is not filled in here: main asks DefaultDataDir for it when the
 * option was left out.
 */
#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "game/daily_gift/calendar_day.h"

namespace gloopa_app {

namespace {

// Longest game time a flag may name (about eleven days) and most wins or
// commits a run may wait for: beyond them a value is a typo, not a plan.
constexpr float kMaxSeconds = 1e6f;
// Small enough for an int, so the casts of --levels and --crash-after-commit in ParseOptions lose
// nothing.
constexpr long long kMaxCount = 1000000;

// A finite number with nothing after it. strtod, not strtof: a value too
// large for a float ("1e39") must not quietly become infinity.
bool ParseFloat(const char* s, float& out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not reset it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const double v = std::strtod(s, &end);
    // Each test stops a different input: "12abc" leaves end at the 'a', "abc" leaves end at s,
    // "1e999" sets ERANGE, and "inf" or "nan" are read by strtod without error but are not finite.
    // The result is written only after all tests pass, so out keeps its old value on failure.
    if (!end || *end != '\0' || end == s || errno == ERANGE || !std::isfinite(v)) return false;
    // "1e39" is a fine double but above the largest float, about 3.4e38. It has to be caught
    // before the cast, which is undefined for a value out of range.
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(v);
    return true;
}

// A whole number that fits a long long, with nothing after it.
bool ParseInt(const char* s, long long& out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    errno = 0;
    // The fixed base 10 makes "010" ten rather than octal eight, and stops "0x10" at the 'x', so
    // that it fails as trailing text.
    const long long v = std::strtoll(s, &end, 10);
    if (!end || *end != '\0' || end == s || errno == ERANGE) return false;
    out = v;
    return true;
}

// "WxH", each side a whole number from 64 to 8192.
bool ParseWindowSize(const char* s, int& w, int& h) {
    // Splits at the first 'x': "540x960" gives "540" and "960". In "540x960x2" the second part is
    // "960x2", which ParseInt refuses, as it does the empty part of "x960".
    const char* x = std::strchr(s, 'x');
    if (!x) return false;
    const std::string ws(s, x), hs(x + 1);
    long long a = 0, b = 0;
    if (!ParseInt(ws.c_str(), a) || !ParseInt(hs.c_str(), b)) return false;
    // Checked as long long before the casts, so a huge side cannot wrap into the range. Both sides
    // are stored together or not at all.
    if (a < 64 || b < 64 || a > 8192 || b > 8192) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

// The defaults and units named here are plain text, not read from Options, so a changed default or
// a new option must be edited here as well as in the code that handles it.
const char* UsageText() {
    return "usage: gloopa [options]\n"
           "  --headless            run without a window (fixed 1/60 s frames)\n"
           "  --autoplay            the bot plays: start, steer, next on a win, retry on a death\n"
           "  --shop                (autoplay) first buy and wear the cheapest skin the coins pay for\n"
           "  --gift                (autoplay) first claim the daily gift if one waits today\n"
           "  --clock YYYY-MM-DD    play as if today were that day (the daily gift)\n"
           "  --levels N            stop once the Nth level win of the run is in and its coins credited\n"
           "  --max-seconds S       stop after S seconds of game time\n"
           "  --time-from S         (headless) time the frames after S seconds of game time (benchmarks)\n"
           "  --scene NAME          begin in scene NAME instead of the first scene of the build list\n"
           "  --data-dir DIR        where prefs, analytics and logs live (default: ~/.local/share/gloopa)\n"
           "  --assets DIR          read settings, scenes and templates from DIR\n"
           "  --seed N              random seed\n"
           "  --screenshot FILE     (window) save a PNG of the frame at --at seconds, then exit\n"
           "  --at SECONDS          game time of the screenshot (default 2)\n"
           "  --crash-at SECONDS    kill the process with SIGKILL at that game time (save tests)\n"
           "  --crash-after-commit N  kill the process with SIGKILL right after the Nth save commit\n"
           "  --trace FILE          write every event raised as a JSON line\n"
           "  --record FILE         write every input event of the run, with its frame\n"
           "  --replay FILE         feed a recorded input log back instead of the real input\n"
           "  --sound               (headless) play sound through the audio device as well\n"
           "  --human               the bot plays like a person: late, off aim, overshooting (from --seed)\n"
           "  --reaction-ms MS      (human) how late the finger follows (default 180)\n"
           "  --aim-noise DEG       (human) spread of each stage's aim error (default 6)\n"
           "  --overshoot-ms MS     (human) longest run-on of a stopped swerve (default 120)\n"
           "  --level-report        play every level headless and report win rate, time, deaths, coins\n"
           "  --exact               (report) only the exact bot, once per level; fails unwinnable levels\n"
           "  --runs N              (report) human-like runs per level (default 12)\n"
           "  --jobs N              (report) runs played at once (default 4)\n"
           "  --chart FILE          (report) write an SVG chart of win rate against level\n"
           "  --table FILE          (report) write the table as Markdown\n"
           "  --only SCENE          (report) just this level scene\n"
           "  --window WxH          (window) window size in points (default: fitted to the display)\n"
           "  --dev                 developer tools (console, panel, cheat keys) in every scene\n"
           "  --help                this text\n";
}

// When an option is repeated, the later value replaces the earlier one. --help does not end the
// parse, so a bad argument after it still gives an error. Whether options make sense together is
// not checked here.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as the value of option a. It captures i by reference and moves
        // it on, so the loop does not read the value again as an option. The next argument is
        // taken even if it begins with dashes: "--seed --dev" fails because "--dev" is not a
        // number.
        auto value = [&](const char*& out) -> bool {
            if (i + 1 >= argc) {
                error = "missing value after " + a;
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--shop")
            o.shop = true;
        else if (a == "--gift")
            o.gift = true;
        else if (a == "--human")
            o.human = true;
        else if (a == "--level-report")
            o.levelReport = true;
        else if (a == "--exact")
            o.reportExact = true;
        else if (a == "--chart" || a == "--table" || a == "--only") {
            // The chained conditional below yields the chosen field itself, not a copy, so one
            // assignment serves all three options.
            if (!value(v)) return std::nullopt;
            (a == "--chart" ? o.reportChart : a == "--table" ? o.reportTable : o.reportOnly) = v;
        } else if (a == "--reaction-ms" || a == "--aim-noise" || a == "--overshoot-ms") {
            if (!value(v)) return std::nullopt;
            float f;
            // The order matters: f has no value until ParseFloat succeeds, and the short circuit
            // keeps the range tests from reading it before then.
            if (!ParseFloat(v, f) || f < 0 || f > 5000) {
                error = "expected a number from 0 to 5000 after " + a + ", got '" + v + "'";
                return std::nullopt;
            }
            // The two times are given in milliseconds but kept in seconds, so 180 becomes 0.18.
            // The aim noise stays in degrees.
            if (a == "--reaction-ms")
                o.humanLike.reactionSeconds = f / 1000.f;
            else if (a == "--aim-noise")
                o.humanLike.aimNoiseDeg = f;
            else
                o.humanLike.overshootSeconds = f / 1000.f;
        } else if (a == "--runs" || a == "--jobs") {
            if (!value(v)) return std::nullopt;
            long long n;
            // Zero is refused too, so the report gets at least one run and one job. The upper
            // limit also makes the cast to int exact.
            if (!ParseInt(v, n) || n < 1 || n > 1000) {
                error = "expected a whole number from 1 to 1000 after " + a + ", got '" + v + "'";
                return std::nullopt;
            }
            (a == "--runs" ? o.reportRuns : o.reportJobs) = static_cast<int>(n);
        } else if (a == "--sound")
            o.sound = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--scene" || a == "--data-dir" || a == "--assets" || a == "--trace" ||
                 a == "--record" || a == "--replay" || a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            if (!*v) {
                // An empty path would quietly mean another place (the home
                // profile, the working folder).
                error = "expected a non-empty value after " + a;
                return std::nullopt;
            }
            if (a == "--scene")
                o.scene = v;
            else if (a == "--data-dir")
                o.dataDir = v;
            else if (a == "--assets")
                o.assetsDir = v;
            else if (a == "--trace")
                o.tracePath = v;
            else if (a == "--record")
                o.recordPath = v;
            else if (a == "--replay")
                o.replayPath = v;
            else
                o.screenshotPath = v;
        } else if (a == "--at" || a == "--max-seconds" || a == "--crash-at" || a == "--time-from") {
            if (!value(v)) return std::nullopt;
            float f;
            // A negative time is refused because the run loop in main treats one as "not set",
            // while 0 is a real time. The message spells out the limit, so it must change along
            // with kMaxSeconds.
            if (!ParseFloat(v, f) || f < 0 || f > kMaxSeconds) {
                error = "expected a number of seconds from 0 to 1000000 after " + a + ", got '" + v + "'";
                return std::nullopt;
            }
            if (a == "--at")
                o.screenshotAt = f;
            else if (a == "--max-seconds")
                o.maxSeconds = f;
            else if (a == "--time-from")
                o.timeFrom = f;
            else
                o.crashAt = f;
        } else if (a == "--levels" || a == "--seed" || a == "--crash-after-commit") {
            if (!value(v)) return std::nullopt;
            long long n;
            // For a seed the upper test below can never fail; a number too large for a long long
            // is already refused by ParseInt through ERANGE.
            const long long most = a == "--seed" ? std::numeric_limits<long long>::max() : kMaxCount;
            if (!ParseInt(v, n) || n < 0 || n > most) {
                error = "expected a whole number from 0 to " + std::to_string(most) + " after " + a +
                        ", got '" + v + "'";
                return std::nullopt;
            }
            // Zero means different things here: main takes --levels 0 as a limit that is set, but
            // arms the crash after a commit only for a count above 0.
            if (a == "--levels")
                o.levels = static_cast<int>(n);
            else if (a == "--crash-after-commit")
                o.crashAfterCommit = static_cast<int>(n);
            else
                o.seed = n;
        } else if (a == "--clock") {
            if (!value(v)) return std::nullopt;
            // Parsed here just to test it. The text is what gets stored, and main parses it again
            // when it sets the day.
            if (!Gloopa::DailyGifts::CalendarDay::Parse(v)) {
                // Here v needs the std::string around it: there is no string such as a in the
                // expression, and two plain character pointers cannot be added.
                error = "expected a day like 2026-12-25 after --clock, got '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.clock = v;
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            if (!ParseWindowSize(v, o.windowWidth, o.windowHeight)) {
                error = "expected a size like 540x960 after --window, got '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (a == "--dev") {
            o.dev = true;
        } else {
            // Stray words end up here, and so does the form "--seed=5", since a value must be an
            // argument of its own.
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Done after the loop, so that only the last --replay given is tested.
    if (!o.replayPath.empty()) {
        std::error_code ec;
        // With ec passed in, a file system error gives false instead of an exception, so a missing
        // path, a folder and an unreadable place share one message. The content of the log is
        // checked later, when main loads it.
        if (!std::filesystem::is_regular_file(o.replayPath, ec)) {
            error = "--replay '" + o.replayPath + "' is not a file";
            return std::nullopt;
        }
    }
    return o;
}

std::string DefaultDataDir() {
#ifdef __EMSCRIPTEN__
    return "/data";  // the page mounts IndexedDB there (platform/window/web/pre.js)
#else
    // A variable that is set but empty counts as unset; otherwise the result would be "/gloopa" at
    // the root of the file system.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/gloopa";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/gloopa";
    // With neither variable usable, the folder is relative, so it depends on where the program was
    // started.
    return "gloopa-data";
#endif
}

}  // namespace gloopa_app
