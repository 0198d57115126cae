/*
 * Plays each level of the build list in child copies of this program, adds the coin checks, and
 * turns the results into a table, an SVG chart and an exit code. RunLevelReport drives it:
 * LevelScenes picks and orders the levels, PlayAll runs the children side by side and stores the
 * closing JSON line of each in its Run, and a loop then folds the runs of a scene into one
 * LevelRow. A row fails when its failures list is not empty. The scratch folder has to last until
 * PlayAll returns, since the children's output is read from there.
 */
#include "app/level_report.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "app/level_checks.h"
#include "app/options.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/project_settings.h"

// POSIX expects programs to declare this themselves; Spawn needs it to pass this process's
// environment on to the children.
extern char** environ;

namespace gloopa_app {

namespace fs = std::filesystem;

namespace {

// Game seconds a run may take: the exact bot gets one clean go, a human-like
// run may need several attempts.
constexpr float kExactSeconds = 150.f;
constexpr float kHumanSeconds = 300.f;
// A stage the exact bot is on for this long never ends.
constexpr double kStageLimit = 45.0;
// A stage a human-like run is on for longer than this holds a player up.
constexpr double kHumanStageLimit = 20.0;

// One child process: what it plays, where its output goes and what came back. RunLevelReport fills
// it by position, so the order of the fields matters. A run that could not be spawned keeps its
// null summary and is later reported as having no closing line.
struct Run {
    std::string scene;
    bool human = false;
    long long seed = 0;
    fs::path out;
    pid_t pid = -1;
    nlohmann::json summary;  // the run's closing line, null when it had none
};

// The results of one scene. Wins, attempts, winSeconds and deaths come from the human-like runs
// alone, and one run may add several attempts; the exact bot's run sets only the two exact fields.
// Both kinds of run, and the coin check, can add to failures.
struct LevelRow {
    std::string scene;
    int number = 0;  // the k of "Level<k>"
    // Zero-based place in the chapter table, printed plus one; -1 prints as a dash.
    int chapter = -1;
    int wins = 0, attempts = 0;
    double winSeconds = 0;
    std::map<std::string, int> deaths;
    CoinCheck coins;
    bool exactWon = false;
    double exactSeconds = 0;
    std::vector<std::string> failures;
    // Attempts stays 0 in an exact-only report, hence the guard against dividing by zero.
    double WinRate() const { return attempts ? double(wins) / attempts : 0; }
};

// Builds the child's command line. The data folder is named after the output file, so
// Level3_human0.json goes with Level3_human0_data beside it, and children running at the same time
// do not share saved data.
std::vector<std::string> RunArgs(const char* self, const Options& o, const Run& r) {
    std::vector<std::string> a = {self,
                                  "--headless",
                                  "--autoplay",
                                  "--scene",
                                  r.scene,
                                  "--levels",
                                  "1",
                                  "--seed",
                                  std::to_string(r.seed),
                                  "--max-seconds",
                                  std::to_string(r.human ? kHumanSeconds : kExactSeconds),
                                  "--data-dir",
                                  (r.out.parent_path() / (r.out.stem().string() + "_data")).string()};
    if (!o.assetsDir.empty()) a.insert(a.end(), {"--assets", o.assetsDir});
    if (r.human) {
        // The options hold seconds but the flags take milliseconds: a reaction of 0.18 is passed
        // as about 180.
        a.insert(a.end(), {"--human", "--reaction-ms", std::to_string(o.humanLike.reactionSeconds * 1000),
                           "--aim-noise", std::to_string(o.humanLike.aimNoiseDeg), "--overshoot-ms",
                           std::to_string(o.humanLike.overshootSeconds * 1000)});
    }
    return a;
}

bool Spawn(const char* self, const Options& o, Run& r) {
    const std::vector<std::string> args = RunArgs(self, o, r);
    std::vector<char*> argv;
    // These pointers reach into the strings of args, so args must not change or go away before
    // posix_spawn returns.
    for (const std::string& s : args) argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Each child writes to its own file, so the lines of parallel runs cannot mix; what it prints
    // to stderr is dropped.
    posix_spawn_file_actions_addopen(&fa, 1, r.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    // The program itself, with an argument list: no shell sees a scene name.
    const int rc = posix_spawn(&r.pid, "/proc/self/exe", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // posix_spawn returns its error number directly. On failure there is no child to wait for, so
    // the caller must not count the run as live.
    return rc == 0;
}

// A child may print other lines first, so only the last one that is not empty is parsed. Parsing
// does not throw: an empty or cut-off line gives a discarded value, which fails the is_object test
// in RunLevelReport.
nlohmann::json LastJsonLine(const fs::path& p) {
    std::ifstream in(p);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return nlohmann::json::parse(last, nullptr, false);
}

// Keeps up to reportJobs children going and starts another whenever one ends. With three runs and
// two jobs, the first two start at once and the third when either of them is done. A run that
// fails to spawn takes up no slot, and the loop moves on to the next.
void PlayAll(const char* self, const Options& o, std::vector<Run>& runs) {
    size_t next = 0, running = 0;
    // Holds pointers into runs, so that vector must not grow or be reordered while children are
    // live.
    std::map<pid_t, Run*> live;
    while (next < runs.size() || running > 0) {
        while (running < static_cast<size_t>(o.reportJobs) && next < runs.size()) {
            Run& r = runs[next++];
            if (Spawn(self, o, r)) {
                live[r.pid] = &r;
                ++running;
            }
        }
        int status = 0;
        // Blocks until some child of this process ends, in whatever order they finish; the pid
        // leads back to its Run.
        const pid_t done = ::wait(&status);
        // Without this exit, a count that is still above zero with no child left would keep the
        // loop turning forever.
        if (done < 0) break;
        auto it = live.find(done);
        if (it == live.end()) continue;
        --running;
        Run& r = *it->second;
        live.erase(it);
        // The child has ended by now, so its output file is complete.
        r.summary = LastJsonLine(r.out);
    }
}

// Returns the level scenes by number, so Level10 follows Level9 and not Level1. An empty result
// comes with an error text when the settings do not load or reportOnly matches nothing; a build
// list without levels gives an empty result and no error, which the caller checks for separately.
std::vector<std::string> LevelScenes(const Options& o, std::string& error) {
    platform::AssetDatabase db(o.assetsDir.empty() ? platform::AssetDatabase::DefaultRoot() : o.assetsDir);
    platform::ProjectSettings settings;
    if (platform::Status st = db.LoadSettings(settings); !st.ok()) {
        error = st.message();
        return {};
    }
    std::vector<std::pair<int, std::string>> found;
    // Used with regex_match, which must fit the whole name: Level12 counts, Level12b does not.
    const std::regex level("Level([0-9]+)");
    for (const std::string& s : settings.buildList) {
        std::smatch m;
        if (std::regex_match(s, m, level) && (o.reportOnly.empty() || o.reportOnly == s))
            found.push_back({std::stoi(m[1]), s});
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(f.second);
    if (!o.reportOnly.empty() && out.empty())
        error = "'" + o.reportOnly + "' is not a level scene of the build list";
    return out;
}

/// Chapter of each level index, from the chapter table (-1 when it has none).
std::vector<int> ChapterOfIndex(const Options& o) {
    const std::string root = o.assetsDir.empty() ? platform::AssetDatabase::DefaultRoot() : o.assetsDir;
    std::ifstream in(root + "/data/chapters.json");
    // A missing or unreadable table is no error: the list stays empty and the levels show a dash
    // for their chapter.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    std::vector<int> out;
    if (!j.is_object() || !j.contains("chapters") || !j["chapters"].is_array()) return out;
    for (size_t c = 0; c < j["chapters"].size(); ++c) {
        const auto& ch = j["chapters"][c];
        if (!ch.is_object() || !ch.contains("levels") || !ch["levels"].is_array()) continue;
        // One entry per level, so chapters of two and three levels give 0, 0, 1, 1, 1, and
        // Level<k> finds its chapter at index k - 1.
        for (size_t i = 0; i < ch["levels"].size(); ++i) out.push_back(static_cast<int>(c));
    }
    return out;
}

std::string Fixed(double v, int digits) {
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", digits, v);
    return b;
}

// Writes a Markdown table. The exact-only form has fewer columns, so a column added to one of the
// headers needs its cell in the matching row branch further down.
std::string Table(const std::vector<LevelRow>& rows, bool exact) {
    std::ostringstream t;
    if (exact) {
        t << "| level | scene | chapter | exact bot | time (s) | coins reachable | result |\n";
        t << "|---:|---|---:|---|---:|---|---|\n";
    } else {
        t << "| level | scene | chapter | win rate | attempts | mean win time (s) | deaths by cause | coins "
             "reachable | "
             "exact bot | result |\n";
        t << "|---:|---|---:|---:|---:|---:|---|---|---|---|\n";
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const LevelRow& r = rows[i];
        std::string deaths;
        // The map is sorted by cause, so the same deaths are listed in the same order in every
        // row.
        for (auto& [cause, n] : r.deaths)
            deaths += (deaths.empty() ? "" : ", ") + cause + " " + std::to_string(n);
        if (deaths.empty()) deaths = "none";
        const std::string coins = std::to_string(r.coins.reachable) + "/" + std::to_string(r.coins.coins);
        const std::string exactCell =
            r.exactWon ? "wins in " + Fixed(r.exactSeconds, 1) + " s" : "cannot win";
        const std::string result = r.failures.empty() ? "ok" : "FAIL";
        t << "| " << i + 1 << " | " << r.scene << " | "
          << (r.chapter < 0 ? std::string("-") : std::to_string(r.chapter + 1)) << " | ";
        if (exact) {
            t << exactCell << " | " << Fixed(r.exactSeconds, 1) << " | " << coins << " | " << result
              << " |\n";
        } else {
            // The mean covers winning attempts only, with a dash when there are none to divide by.
            t << Fixed(100 * r.WinRate(), 0) << "% | " << r.attempts << " | "
              << (r.wins ? Fixed(r.winSeconds / r.wins, 1) : std::string("-")) << " | " << deaths << " | "
              << coins << " | " << exactCell << " | " << result << " |\n";
        }
    }
    return t.str();
}

// Draws the win rates as an SVG with a plot area of 820 by 320 pixels. Each row gets an equal
// slice of the width and sits in the middle of it: with ten rows a slice is 82 wide and the first
// point lies at x = 101.
std::string Chart(const std::vector<LevelRow>& rows) {
    const int w = 900, h = 420, left = 60, right = 20, top = 40, bottom = 60;
    const int n = std::max<int>(1, static_cast<int>(rows.size()));
    const double step = double(w - left - right) / n;
    auto X = [&](size_t i) { return left + step * (i + 0.5); };
    // SVG's y grows downwards, so the rate is flipped: 1 lands at y = 40, 0.5 at 200 and 0 at 360.
    auto Y = [&](double rate) { return top + (1 - rate) * (h - top - bottom); };
    const char* bands[] = {"#FFF1C9", "#DDF3FF", "#E9E2FF", "#DFF7E3", "#FFE0E6", "#F0F0F0"};
    std::ostringstream s;
    // Later elements paint over earlier ones, so the order is background, chapter bands with their
    // lines, grid, and the dots on top.
    s << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h
      << "' font-family='DejaVu Sans, sans-serif' font-size='12'>\n";
    s << "<rect width='100%' height='100%' fill='white'/>\n";
    s << "<text x='" << w / 2 << "' y='22' text-anchor='middle' font-size='16' font-weight='bold'>"
      << "Win rate of the human-like bot per level</text>\n";
    // One band per chapter.
    for (size_t i = 0; i < rows.size();) {
        // Rows i up to but not including j are neighbours with the same chapter. Row i matches
        // itself, so j moves at least one step and the outer loop must end. Chapters 0, 0, 1 give
        // the bands [0, 2) and [2, 3).
        size_t j = i;
        while (j < rows.size() && rows[j].chapter == rows[i].chapter) ++j;
        const double x0 = left + step * i, x1 = left + step * j;
        // Levels without a chapter take the last colour; the remainder keeps the index inside the
        // six colours when there are more chapters.
        s << "<rect x='" << x0 << "' y='" << top << "' width='" << x1 - x0 << "' height='" << h - top - bottom
          << "' fill='" << bands[(rows[i].chapter < 0 ? 5 : rows[i].chapter) % 6] << "'/>\n";
        s << "<text x='" << (x0 + x1) / 2 << "' y='" << top + 16
          << "' text-anchor='middle' fill='#555'>chapter "
          << (rows[i].chapter < 0 ? std::string("-") : std::to_string(rows[i].chapter + 1)) << "</text>\n";
        // The rates of a chapter joined by a line.
        s << "<polyline fill='none' stroke='#7B4DFF' stroke-width='3' points='";
        // A chapter with a single level gives one point and no visible line; its dot is still
        // drawn below.
        for (size_t k = i; k < j; ++k) s << X(k) << "," << Y(rows[k].WinRate()) << " ";
        s << "'/>\n";
        i = j;
    }
    for (int g = 0; g <= 4; ++g) {
        const double y = Y(g / 4.0);
        s << "<line x1='" << left << "' x2='" << w - right << "' y1='" << y << "' y2='" << y
          << "' stroke='#999' stroke-dasharray='3,3'/>\n";
        s << "<text x='" << left - 8 << "' y='" << y + 4 << "' text-anchor='end'>" << g * 25 << "%</text>\n";
    }
    for (size_t k = 0; k < rows.size(); ++k) {
        const bool ok = rows[k].failures.empty();
        // A black dot means any failure of the row, such as a coin out of reach, and not just a
        // low win rate.
        s << "<circle cx='" << X(k) << "' cy='" << Y(rows[k].WinRate()) << "' r='5' fill='"
          << (ok ? "#FF6A3D" : "black") << "'/>\n";
        s << "<text x='" << X(k) << "' y='" << h - bottom + 18 << "' text-anchor='middle'>" << k + 1
          << "</text>\n";
    }
    s << "<text x='" << w / 2 << "' y='" << h - 14 << "' text-anchor='middle'>level</text>\n";
    s << "</svg>\n";
    return s.str();
}

// Replaces an existing file. A stream that could not be opened stays failed through the write, so
// the one test at the end covers that too.
bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

// Returns 2 when the report cannot start, 1 when any level has a failure and 0 otherwise. A table
// or chart file that cannot be written gives a warning and leaves the code unchanged.
int RunLevelReport(const char* self, const Options& opts) {
    std::string error;
    const std::vector<std::string> scenes = LevelScenes(opts, error);
    if (!error.empty() || scenes.empty()) {
        std::fprintf(stderr, "gloopa: level report: %s\n", error.empty() ? "no level scenes" : error.c_str());
        return 2;
    }
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/gloopa-report-XXXXXX";
    if (!::mkdtemp(tmpl)) {
        std::fprintf(stderr, "gloopa: level report: cannot make a scratch folder\n");
        return 2;
    }
    const fs::path scratch = tmpl;

    std::vector<Run> runs;
    for (const std::string& s : scenes) {
        // The exact run uses the given seed and the human-like runs the ones after it: seed 10
        // with three runs plays 10 exactly, then 11, 12 and 13. Each level gets the same seeds.
        runs.push_back({s, false, opts.seed, scratch / (s + "_exact.json"), -1, {}});
        if (!opts.reportExact)
            for (int k = 0; k < opts.reportRuns; ++k)
                runs.push_back({s,
                                true,
                                opts.seed + 1 + k,
                                scratch / (s + "_human" + std::to_string(k) + ".json"),
                                -1,
                                {}});
    }
    std::fprintf(stderr, "level report: %zu runs of %zu levels, %d at a time\n", runs.size(), scenes.size(),
                 opts.reportJobs);
    // Returns only when no child is left to wait for; the summaries read below are not filled
    // before that.
    PlayAll(self, opts, runs);
    const std::vector<CoinCheck> coins = CheckCoins(opts, scenes);
    const std::vector<int> chapters = ChapterOfIndex(opts);

    std::vector<LevelRow> rows;
    std::regex level("Level([0-9]+)");
    for (size_t i = 0; i < scenes.size(); ++i) {
        LevelRow row;
        row.scene = scenes[i];
        std::smatch m;
        std::regex_match(row.scene, m, level);
        // LevelScenes let only names of this same pattern through, so the match above succeeds and
        // m[1] holds digits.
        row.number = std::stoi(m[1]);
        // Level3 reads entry 2. A level past the end of the table keeps -1.
        if (row.number - 1 < static_cast<int>(chapters.size())) row.chapter = chapters[row.number - 1];
        row.coins = coins[i];
        if (!row.coins.error.empty()) row.failures.push_back(row.scene + ": " + row.coins.error);
        for (const std::string& p : row.coins.problems) row.failures.push_back(row.scene + ": " + p);
        for (const Run& r : runs) {
            if (r.scene != row.scene) continue;
            // A failed spawn, a crash and cut-off output all end up here. The run fails the level
            // but adds nothing to its attempts or deaths, so the win rate covers only runs that
            // reported.
            if (!r.summary.is_object() || !r.summary.contains("attempts")) {
                row.failures.push_back(row.scene + ": a run ended without its closing line (seed " +
                                       std::to_string(r.seed) + ")");
                continue;
            }
            const auto& attempts = r.summary["attempts"];
            if (!r.human) {
                for (const auto& a : attempts)
                    if (a["result"] == "win") {
                        row.exactWon = true;
                        row.exactSeconds = a["seconds"].get<double>();
                    }
                const auto& longest = r.summary["longest_stage"];
                const double stuck = longest["seconds"].get<double>();
                // A lost run already names its longest stage in its message, so the stage limit is
                // tested only after a win. A win that spent 50 s on one stage still fails the
                // level, as the limit is 45.
                if (!row.exactWon)
                    row.failures.push_back(row.scene + ": the exact bot cannot win it (longest on " +
                                           longest["name"].get<std::string>() + ", " + Fixed(stuck, 1) +
                                           " s)");
                else if (stuck > kStageLimit)
                    row.failures.push_back(row.scene + ": stage " + longest["name"].get<std::string>() +
                                           " never ends (" + Fixed(stuck, 1) + " s)");
                // Logged errors fail the level whether or not the bot won; a summary without the
                // field counts as zero.
                if (r.summary.value("errors", 0) > 0)
                    row.failures.push_back(row.scene + ": the exact run logged " +
                                           std::to_string(r.summary["errors"].get<int>()) + " errors");
                // The exact run must not reach the counting below, or it would shift the
                // human-like win rate.
                continue;
            }
            if (r.summary.contains("longest_stage")) {
                const auto& longest = r.summary["longest_stage"];
                const double held = longest.value("seconds", 0.0);
                // This adds a failure but does not drop the run: its attempts are still counted
                // below.
                if (held > kHumanStageLimit)
                    row.failures.push_back(row.scene + ": stage " + longest.value("name", std::string("?")) +
                                           " holds a human-like run for " + Fixed(held, 1) + " s (seed " +
                                           std::to_string(r.seed) + ")");
            }
            bool won = false;
            // Each attempt counts on its own, so a run with two deaths and then a win adds three
            // attempts, one win and two deaths, a win rate of 33%.
            for (const auto& a : attempts) {
                ++row.attempts;
                if (a["result"] == "win") {
                    won = true;
                    ++row.wins;
                    row.winSeconds += a["seconds"].get<double>();
                } else {
                    ++row.deaths[a.value("cause", std::string("unknown"))];
                }
            }
            if (!won) {
                // The run ran out of time on an attempt that neither won nor died.
                ++row.attempts;
                // Keeps wins plus deaths equal to attempts: a run with two deaths and no win
                // counts as three attempts, the last one a timeout.
                ++row.deaths["timeout"];
            }
        }
        rows.push_back(row);
    }
    std::error_code ec;
    // The summaries are in memory by now. With the error code, a folder that cannot be deleted
    // does not throw and the report still comes out.
    fs::remove_all(scratch, ec);

    const std::string table = Table(rows, opts.reportExact);
    std::fputs(table.c_str(), stdout);
    int failed = 0;
    for (const LevelRow& r : rows)
        for (const std::string& f : r.failures) {
            // Results go to stdout and progress or file trouble to stderr, so the output can be
            // redirected without mixing the two.
            std::fprintf(stdout, "FAIL %s\n", f.c_str());
            ++failed;
        }
    if (!opts.reportTable.empty() && !WriteFile(opts.reportTable, table))
        std::fprintf(stderr, "gloopa: level report: cannot write '%s'\n", opts.reportTable.c_str());
    if (!opts.reportChart.empty() && !WriteFile(opts.reportChart, Chart(rows)))
        std::fprintf(stderr, "gloopa: level report: cannot write '%s'\n", opts.reportChart.c_str());
    // The number of problems counts failure lines, not levels; one level can add several.
    std::fprintf(stdout, "%s: %zu levels, %d problems\n",
                 failed ? "level report FAILED" : "level report passed", rows.size(), failed);
    return failed ? 1 : 0;
}

}  // namespace gloopa_app
