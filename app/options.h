#pragma once
// Command-line options of the gloopa executable.
#include <optional>
#include <string>

#include "app/human_hand.h"

namespace gloopa_app {

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool shop = false;      // (autoplay) the bot visits the skin shop first
    bool gift = false;      // (autoplay) the bot claims the daily gift first
    std::string clock;      // "YYYY-MM-DD": the day the game takes as today
    bool sound = false;     // headless runs open the sound device too
    std::string scene;      // begin in this scene instead of build-list scene 0
    std::string dataDir;    // prefs, analytics and logs
    std::string assetsDir;  // settings, scenes, templates
    std::string tracePath;
    std::string recordPath;  // write every input event with its frame
    std::string replayPath;  // feed a recorded input log instead of the real input
    std::string screenshotPath;
    float screenshotAt = 2.f;
    float maxSeconds = -1;      // game seconds; < 0: no limit
    float crashAt = -1;         // game seconds; < 0: never
    int crashAfterCommit = -1;  // SIGKILL right after the Nth commit of the preference store; < 1: never
    float timeFrom = -1;        // (headless) game seconds after which frames are timed; < 0: not timed
    int levels = -1;            // stop at the Nth win; < 0: no limit
    long long seed = 12345;
    bool help = false;
    // The bot plays like a person (--human and its three knobs).
    bool human = false;
    HumanLike humanLike;
    // --level-report: play every level many times and report on each.
    bool levelReport = false;
    bool reportExact = false;  // only the exact bot's run per level (CI)
    int reportRuns = 12;       // human-like runs per level
    int reportJobs = 4;        // runs played at once
    std::string reportChart;   // SVG of win rate against level number
    std::string reportTable;   // the table as Markdown
    std::string reportOnly;    // one level scene only
    int windowWidth = 0;       // --window WxH; 0: fitted to the display
    int windowHeight = 0;
    bool dev = false;  // developer tools in every scene
};

/// Parses argv; on a bad flag returns nullopt and sets `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();
/// The user's data folder for the game ($XDG_DATA_HOME/gloopa or ~/.local/share/gloopa).
std::string DefaultDataDir();

}  // namespace gloopa_app
