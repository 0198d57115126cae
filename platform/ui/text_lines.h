#pragma once
// Breaks styled text into lines: at each '\n' and, when a width is given,
// before a word that would run past it (a word wider than a whole line is cut
// after a '/', '\\', ':' or '.' if it has one there, else where it must). Widths
// come from the UI font's own metrics once the window has installed them, and
// from an estimate (0.6 of the size per character) where there is no font
// (headless runs, tests), so layout code can size content without GL.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/rich_text.h"

namespace platform::ui {

/// Width of `text` drawn at `size` (in the units of `size`).
using TextMeasurer = std::function<float(const std::string& text, float size, bool bold)>;
/// Installs the font's metrics (null restores the estimate).
void SetTextMeasurer(TextMeasurer measurer);
float MeasureText(const std::string& text, float size, bool bold);

struct TextLine {
    std::vector<TextRun> runs;  // non-empty pieces, in order
    float height = 0;           // the largest run size on the line (an empty line: its run's size)
};

/// `maxWidth` <= 0: break at '\n' only.
std::vector<TextLine> BreakLines(const std::vector<TextRun>& runs, float maxWidth);

}  // namespace platform::ui
