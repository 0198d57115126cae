#pragma once
// Rich-text markup of labels: <size=N> (N in reference pixels, or N% of the
// label's size) ... </size>, <b> ... </b>, <color=#RRGGBB[AA]> ... </color>.
// Tags nest; a closing tag ends the innermost open tag of its kind. Anything
// that is not a well-formed known tag is kept as plain text, so a stray '<'
// shows as typed.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform::ui {

struct TextRun {
    std::string text;
    float size = 0;  // reference pixels
    bool bold = false;
    Color color;
    bool operator==(const TextRun&) const = default;
};

/// Splits `text` into runs of one style; runs with equal style next to each
/// other are merged and empty runs dropped. Line breaks stay inside the text.
std::vector<TextRun> ParseRichText(const std::string& text, float baseSize, bool baseBold, Color baseColor);

/// The text without its tags.
std::string StripRichText(const std::string& text);

}  // namespace platform::ui
