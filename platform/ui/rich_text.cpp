/*
 * Splits marked-up text into runs of one style each. ParseRichText collects plain characters, and
 * whenever ReadTag accepts a tag it hands them to Append in the style so far, then changes the
 * style. Whatever is not an accepted tag stays in the text as written. StripRichText uses the same
 * parser, so both agree on what counts as a tag.
 */
#include "platform/ui/rich_text.h"

#include <cstdlib>

namespace platform::ui {

namespace {

struct Style {
    float size;
    bool bold;
    Color color;
};

enum class TagKind { Size, Bold, Color };

struct Tag {
    bool closing = false;
    TagKind kind = TagKind::Bold;
    float size = 0;
    bool sizeIsPercent = false;
    Color color;
};

std::string Lower(std::string s) {
    // The cast matters: tolower is undefined for negative values, which bytes of non-ASCII text
    // can have where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads the tag whose text (between '<' and '>') is `body`; false when it is
// not a tag we know, written the way we accept it.
bool ReadTag(const std::string& raw, Tag& tag) {
    std::string body = raw;
    if (!body.empty() && body[0] == '/') {
        tag.closing = true;
        body = Lower(body.substr(1));
        if (body == "b")
            tag.kind = TagKind::Bold;
        else if (body == "size")
            tag.kind = TagKind::Size;
        else if (body == "color")
            tag.kind = TagKind::Color;
        else
            return false;
        return true;
    }
    if (Lower(body) == "b") {
        tag.kind = TagKind::Bold;
        return true;
    }
    const size_t eq = body.find('=');
    if (eq == std::string::npos) return false;
    const std::string name = Lower(body.substr(0, eq));
    std::string value = body.substr(eq + 1);
    // Quotes are removed only as a matching pair; the length check stops a single quote character
    // from pairing with itself.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.empty()) return false;
    if (name == "size") {
        tag.kind = TagKind::Size;
        if (value.back() == '%') {
            tag.sizeIsPercent = true;
            value.pop_back();
        } else if (value.size() > 2 && Lower(value.substr(value.size() - 2)) == "px") {
            value.resize(value.size() - 2);
        }
        char* end = nullptr;
        const float v = std::strtof(value.c_str(), &end);
        // The number must use up the whole value, so "12abc" is refused. Writing !(v > 0) also
        // refuses NaN, and the upper limit refuses infinity.
        if (value.empty() || end != value.c_str() + value.size() || !(v > 0) || v > 10000) return false;
        tag.size = v;
        return true;
    }
    if (name == "color") {
        tag.kind = TagKind::Color;
        return Color::FromHex(value.c_str(), tag.color);
    }
    return false;
}

// Joins text to the last run when the style is equal, so "a<b></b>b" gives one run "ab" rather
// than two.
void Append(std::vector<TextRun>& runs, const std::string& text, const Style& s) {
    if (text.empty()) return;
    if (!runs.empty()) {
        TextRun& last = runs.back();
        if (last.size == s.size && last.bold == s.bold && last.color == s.color) {
            last.text += text;
            return;
        }
    }
    runs.push_back({text, s.size, s.bold, s.color});
}

}  // namespace

std::vector<TextRun> ParseRichText(const std::string& text, float baseSize, bool baseBold, Color baseColor) {
    std::vector<TextRun> runs;
    // Each property has its own stack with the base value at the bottom, so tags may close in any
    // order: in "<b><size=20>x</b>y</size>" the y is no longer bold but still has size 20.
    std::vector<float> sizes{baseSize};
    std::vector<bool> bolds{baseBold};
    std::vector<Color> colors{baseColor};
    auto style = [&] { return Style{sizes.back(), bolds.back(), colors.back()}; };
    std::string pending;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            const size_t nextOpen = text.find('<', i + 1);
            // Made anew for each '<', because ReadTag may have set some members before it returns
            // false.
            Tag tag;
            // Another '<' before the '>' means this one opens no tag: in "a < b <b>c" the first
            // stays as text and the second starts bold.
            if (close != std::string::npos && (nextOpen == std::string::npos || nextOpen > close) &&
                ReadTag(text.substr(i + 1, close - i - 1), tag)) {
                // The text so far must go out before the stacks change, or it would take the new
                // tag's style.
                Append(runs, pending, style());
                pending.clear();
                // A closing tag with nothing open is dropped; the base style stays.
                switch (tag.kind) {
                    case TagKind::Size:
                        // Percentages refer to the base size, not the enclosing one: with base 20,
                        // "50%" inside "<size=40>" gives 10.
                        if (!tag.closing)
                            sizes.push_back(tag.sizeIsPercent ? baseSize * tag.size / 100.f : tag.size);
                        else if (sizes.size() > 1)
                            sizes.pop_back();
                        break;
                    case TagKind::Bold:
                        if (!tag.closing)
                            bolds.push_back(true);
                        else if (bolds.size() > 1)
                            bolds.pop_back();
                        break;
                    case TagKind::Color:
                        if (!tag.closing)
                            colors.push_back(tag.color);
                        else if (colors.size() > 1)
                            colors.pop_back();
                        break;
                }
                i = close + 1;
                continue;
            }
        }
        // A '<' that starts no accepted tag also lands here, and scanning resumes at the character
        // after it.
        pending += text[i++];
    }
    // Sends out the text after the last tag; a tag left open simply holds to the end.
    Append(runs, pending, style());
    return runs;
}

std::string StripRichText(const std::string& text) {
    std::string out;
    // The style passed in is arbitrary, since only the text of the runs is kept.
    for (const TextRun& r : ParseRichText(text, 1.f, false, Color())) out += r.text;
    return out;
}

}  // namespace platform::ui
