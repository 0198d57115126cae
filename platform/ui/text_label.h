#pragma once
// A text label in its rect, with rich-text runs (see rich_text.h), alignment
// by name, an outline for readability over the 3D view, and an optional
// auto-shrink so long numbers stay inside their box.
#include <string>

#include "platform/core/component.h"
#include "platform/ui/alignment.h"

namespace platform {

class TextLabel final : public Component {
  public:
    std::string text;
    float fontSize = 36.f;  // reference pixels
    Alignment alignment = Alignment::Center;
    Color color{1, 1, 1, 1};
    bool bold = true;
    bool outline = true;
    Color outlineColor{0.15f, 0.1f, 0.25f, 0.85f};
    /// Text wider than the rect is scaled down to fit.
    bool autoShrink = true;
    /// Lines wider than the rect break before the word that would pass its edge.
    bool wordWrap = false;
    bool richText = true;
    bool raycastTarget = false;

    void SetText(const std::string& t) { text = t; }
};

}  // namespace platform
