/*
 * Measures text and breaks styled runs into lines. BreakLines splits each run at line feeds and,
 * when there is a width limit, into words that it feeds to one Breaker, which holds the open line
 * and its width across runs, so a run continues where the last one stopped. Widths come from
 * MeasureText, which uses one process-wide measurer, so replacing that changes later results but
 * not lines already broken.
 */
#include "platform/ui/text_lines.h"

#include <algorithm>

namespace platform::ui {

namespace {

// A local static is built on first use, so a measurer can be installed even during static
// initialisation.
TextMeasurer& Measurer() {
    static TextMeasurer m;
    return m;
}

size_t CodePoints(const std::string& s) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
    // once.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

/// Length in bytes of the UTF-8 sequence starting with `lead`.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Rounding must not push a word that just fits onto the next line.
constexpr float kSlack = 1e-3f;

bool BreaksAfter(char c) { return c == ' ' || c == '/' || c == '\\' || c == ':' || c == '.' || c == ','; }

struct Breaker {
    float maxWidth;
    // Starts with one empty line, so lines.back() is valid from the outset and no runs at all give
    // one line of height 0.
    std::vector<TextLine> lines{1};
    float width = 0;  // of the current line

    void Append(const std::string& text, const TextRun& style, float w) {
        TextLine& line = lines.back();
        // Words arrive one by one; joining those of equal style keeps a line from holding one run
        // per word.
        if (!line.runs.empty() && line.runs.back().size == style.size &&
            line.runs.back().bold == style.bold && line.runs.back().color == style.color)
            line.runs.back().text += text;
        else
            line.runs.push_back({text, style.size, style.bold, style.color});
        width += w;
    }
    void NewLine(float size) {
        lines.emplace_back();
        lines.back().height = size;
        width = 0;
    }
    /// One word (up to and including its break character).
    void Word(const std::string& word, const TextRun& style) {
        float w = MeasureText(word, style.size, style.bold);
        // A word on an empty line is not moved, since a fresh line would give it no more room; it
        // is cut below instead.
        if (maxWidth > 0 && width > 0 && width + w > maxWidth + kSlack) {
            NewLine(style.size);
            if (word == " ") return;  // a space that broke the line goes with it
        }
        // Too wide for any line: cut it where it must.
        size_t at = 0;
        // At 6 units per character and a limit of 20, "abcde" (30) is cut after "abc" (18), and
        // "de" (12) fits the next line and leaves the loop.
        while (maxWidth > 0 && w > maxWidth - width + kSlack && at < word.size()) {
            size_t fit = at;
            for (size_t k = at; k < word.size(); k += SequenceLength(static_cast<unsigned char>(word[k]))) {
                const size_t next = k + SequenceLength(static_cast<unsigned char>(word[k]));
                // Measures the whole piece from `at` instead of adding up characters, so the
                // measurer sees the text as it will be drawn.
                if (MeasureText(word.substr(at, next - at), style.size, style.bold) >
                    maxWidth - width + kSlack)
                    break;
                fit = next;
            }
            if (fit == at) {
                if (width > 0) {
                    NewLine(style.size);
                    continue;
                }
                // Taken even if it is too wide, otherwise `at` would not advance and the loop
                // would not end.
                fit = at + SequenceLength(static_cast<unsigned char>(word[at]));  // one character at least
            }
            const std::string piece = word.substr(at, fit - at);
            Append(piece, style, MeasureText(piece, style.size, style.bold));
            NewLine(style.size);
            at = fit;
            w = MeasureText(word.substr(at), style.size, style.bold);
        }
        if (at < word.size()) Append(word.substr(at), style, w);
    }
};

}  // namespace

void SetTextMeasurer(TextMeasurer measurer) { Measurer() = std::move(measurer); }

float MeasureText(const std::string& text, float size, bool bold) {
    // An empty function tests false and leads to the estimate: three characters at size 20 give 3
    // * 20 * 0.6 = 36.
    if (const TextMeasurer& m = Measurer()) return m(text, size, bold);
    return static_cast<float>(CodePoints(text)) * size * 0.6f;
}

std::vector<TextLine> BreakLines(const std::vector<TextRun>& runs, float maxWidth) {
    Breaker b{maxWidth};
    for (const TextRun& run : runs) {
        size_t start = 0;
        // With <=, an empty run still passes once and gives its size to the line's height.
        while (start <= run.text.size()) {
            const size_t nl = run.text.find('\n', start);
            const std::string piece =
                run.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (maxWidth > 0) {
                for (size_t a = 0; a < piece.size();) {
                    size_t e = a;
                    while (e < piece.size() && !BreaksAfter(piece[e])) ++e;
                    e = std::min(piece.size(), e + 1);
                    b.Word(piece.substr(a, e - a), run);
                    a = e;
                }
            } else if (!piece.empty()) {
                b.Append(piece, run, MeasureText(piece, run.size, run.bold));
            }
            b.lines.back().height = std::max(b.lines.back().height, run.size);
            if (nl == std::string::npos) break;
            // Passing the size gives a line that stays empty a height: "a\n\nb" makes three lines,
            // the middle one without runs.
            b.NewLine(run.size);
            start = nl + 1;
        }
    }
    return b.lines;
}

}  // namespace platform::ui
