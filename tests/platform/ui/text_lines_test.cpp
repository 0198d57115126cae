// Breaking styled text into lines, with the estimated metrics (0.6 of the
// size per character) that headless runs use.
#include "platform/ui/text_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using platform::ui::BreakLines;
using platform::ui::TextLine;
using platform::ui::TextRun;

namespace {

std::vector<std::string> Texts(const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const TextLine& l : lines) {
        std::string s;
        for (const TextRun& r : l.runs) s += r.text;
        out.push_back(s);
    }
    return out;
}

TextRun Styled(const std::string& text, float size = 10) { return {text, size, false, {1, 1, 1, 1}}; }

}  // namespace

TEST(TextLines, BreakAtNewlinesAndBeforeTheWordThatWouldPassTheEdge) {
    // Size 10: each character is 6 wide, so 60 holds ten.
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"one two three", 0, {"one two three"}},
        {"one\ntwo", 0, {"one", "two"}},
        {"one two three", 60, {"one two ", "three"}},
        {"one two three", 1000, {"one two three"}},
        // A path breaks after its separators and keeps every character.
        {"assets/scenes/Level12.json:/objects/3",
         60,
         {"assets/", "scenes/", "Level12.", "json:/", "objects/3"}},
        // A word wider than a line is cut where it must.
        {"abcdefghijklmnopqrstuvwxyz", 60, {"abcdefghij", "klmnopqrst", "uvwxyz"}},
        {"end\n", 60, {"end", ""}},
    };
    for (const Case& c : cases) {
        const auto lines = BreakLines({Styled(c.text)}, c.width);
        EXPECT_EQ(Texts(lines), c.lines) << c.text << " at " << c.width;
        std::string joined;
        for (const std::string& l : Texts(lines)) joined += l;
        std::string plain = c.text;
        plain.erase(std::remove(plain.begin(), plain.end(), '\n'), plain.end());
        EXPECT_EQ(joined, plain) << "nothing lost: " << c.text;
    }
}

TEST(TextLines, StylesStayApartAndALineIsAsTallAsItsLargestRun) {
    const auto lines =
        BreakLines({Styled("E:", 20), Styled("short text here\n", 10), Styled("next", 10)}, 90);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].height, 20);
    ASSERT_EQ(lines[0].runs.size(), 2u);
    EXPECT_EQ(lines[0].runs[0].text, "E:");
    EXPECT_EQ(lines[0].runs[0].size, 20);
    EXPECT_EQ(lines[1].height, 10);
    EXPECT_EQ(Texts(lines)[2], "next");
}
