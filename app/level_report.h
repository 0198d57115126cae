#pragma once
// `gloopa --level-report`: plays every level scene of the build list headless,
// many times, as separate runs of this same program (so each run starts from a
// clean process, exactly like a player's launch), and reports per level the
// win rate of the human-like bot, the mean time of a winning attempt, the
// deaths by cause and the coins that a ball can reach. It fails (exit code 1)
// when the exact bot cannot win a level, a stage never ends, or a coin lies
// where no route can reach it. `--exact` plays only the exact bot (for CI).
namespace gloopa_app {

struct Options;

int RunLevelReport(const char* self, const Options& opts);

}  // namespace gloopa_app
