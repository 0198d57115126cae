/*
 * Checks the rich text parser against a table of inputs with the exact runs expected, and the tag
 * stripper on one string with nested and neighbouring tags. The table parses with a base of size
 * 40, not bold, white, so a run differs from that base just where a tag changed it.
 */
#include "platform/ui/rich_text.h"

#include <gtest/gtest.h>

namespace platform::ui {
// gtest finds this printer through the namespace of TextRun, so it has to live in platform::ui.
// Without it a failed comparison would show raw bytes.
void PrintTo(const TextRun& r, std::ostream* os) {
    *os << "{\"" << r.text << "\" " << r.size << (r.bold ? " bold " : " ") << r.color.r << "," << r.color.g
        << "," << r.color.b << "," << r.color.a << "}";
}
}  // namespace platform::ui

using platform::Color;
using platform::ui::ParseRichText;
using platform::ui::StripRichText;
using platform::ui::TextRun;

TEST(RichText, ParsesRunsAsATable) {
    const Color W{1, 1, 1, 1};
    const Color R{1, 0, 0, 1};
    const Color G{0, 1, 0, 128 / 255.f};
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Sizes in percent are taken of the base: 50% of 40 gives 20. Tags that are unknown or have a
    // bad value stay in the text as written, while a stray closing tag of a known kind is dropped.
    const Case cases[] = {
        {"Level 12", {{"Level 12", 40, false, W}}},
        {"", {}},
        {"<b>+</b>25", {{"+", 40, true, W}, {"25", 40, false, W}}},
        {"<size=80>3</size> coins", {{"3", 80, false, W}, {" coins", 40, false, W}}},
        {"<size=50%>x</size>", {{"x", 20, false, W}}},
        {"<color=#FF0000>red</color>", {{"red", 40, false, R}}},
        {"<color=#00FF0080>g</color>", {{"g", 40, false, G}}},
        {"<b><color=#FF0000>A<size=60>B</size></color>C</b>",
         {{"A", 40, true, R}, {"B", 60, true, R}, {"C", 40, true, W}}},
        {"<b>bold to the end", {{"bold to the end", 40, true, W}}},
        {"stray </b>close", {{"stray close", 40, false, W}}},
        {"<B>upper</B>", {{"upper", 40, true, W}}},
        {"1 < 2 > 0", {{"1 < 2 > 0", 40, false, W}}},
        {"<size=abc>x", {{"<size=abc>x", 40, false, W}}},
        {"<size=-5>x", {{"<size=-5>x", 40, false, W}}},
        {"<color=red>x", {{"<color=red>x", 40, false, W}}},
        {"<i>x</i>", {{"<i>x</i>", 40, false, W}}},
        {"<<b>x", {{"<", 40, false, W}, {"x", 40, true, W}}},
        {"two\nlines", {{"two\nlines", 40, false, W}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.text, 40, false, W), c.runs) << c.text;
}

TEST(RichText, StripKeepsOnlyText) {
    EXPECT_EQ(StripRichText("<size=90><b>+</b>12</size> <color=#FFD700>coins</color>"), "+12 coins");
}
