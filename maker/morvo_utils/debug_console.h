#pragma once
// The on-screen log console: every line the application logs becomes an entry
// at the top of a scrolling text, errors and warnings in colour. The panel can
// be shown and hidden (ToggleConsole), dragged by its handle (Drag, bound to a
// PointerDownTrigger on the handle), switched between an opaque look and a
// see-through look that lets touches reach the game (ChangeAlpha), and its
// whole text, markup included, copied to the clipboard (CopyLog).
//
// Entries, newest first:
//   error    "<size=45><b><color=#RRGGBB>E:" + text + "</color></b></size>\r\n\n"
//   warning  "<b><color=#RRGGBB>W:" + text + "</color></b>\r\n\n"
//   other    text + "\r\n\n"
// with the colour of the look current when the entry is added. The console
// keeps the latest maxEntries entries: an older one leaves the bottom as a new
// one arrives, so a line costs the same in a long run as in a short one (the
// text is never re-read as a whole for a new line).
#include <deque>
#include <string>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/subscription.h"

namespace platform {
class CanvasGroup;
class Image;
class Scrollbar;
class TextLabel;
}  // namespace platform

namespace MorvoUtils {

class DebugConsole : public platform::Component {
  public:
    /// Height the UI gives a whole rich text (lines as tall as their largest
    /// run, spaced at 1.1 times that).
    static float TextHeight(const platform::TextLabel& label);

    // --- Authored ---------------------------------------------------------------
    platform::Ref<platform::Image> textBackground;
    platform::Ref<platform::CanvasGroup> textCanvasGroup;
    platform::Ref<platform::Image> sliderBackground;
    platform::Ref<platform::Image> sliderHandle;
    /// The log itself (rich text). Its rect is the scroll view's content and
    /// grows with the text.
    platform::Ref<platform::TextLabel> logText;
    /// The part of the panel ToggleConsole shows and hides.
    platform::Ref<platform::SceneObject> toggleable;
    platform::Ref<platform::Scrollbar> scrollbar;
    /// The panel moved by dragging.
    platform::Ref<platform::Transform> consolePanel;
    /// Scrollbar handle alpha in the see-through look.
    float handleAlpha = 0.5f;
    /// Alpha of the text background and the scrollbar track in the see-through look.
    float backgroundsAlpha = 0.2f;
    platform::Color logTextTransparentColor{0, 0, 0, 1};
    // Entry colours, from a palette that stays apart for colour-blind players
    // too: light vermilion and yellow on the dark panel, vermilion and blue
    // over the game.
    platform::Color transparentErrorColor{0.835f, 0.369f, 0.f, 1.f};    // D55E00
    platform::Color transparentWarningColor{0.f, 0.447f, 0.698f, 1.f};  // 0072B2
    platform::Color opaqueErrorColor{1.f, 0.478f, 0.271f, 1.f};         // FF7A45
    platform::Color opaqueWarningColor{0.941f, 0.894f, 0.259f, 1.f};    // F0E442
    /// Write one entry of each kind over the first half minute, for a demo.
    bool showPresentation = false;
    /// Which look is current.
    bool isTransparent = false;
    /// Entries kept; older ones are dropped.
    int maxEntries = 500;

    // --- Worked out at run time -------------------------------------------------
    /// The entry colours as "RRGGBB", made on creation.
    std::string transparentErrorStr, opaqueErrorStr, transparentWarningStr, opaqueWarningStr;
    platform::Color logTextOriginalColor{1, 1, 1, 1};
    bool dragIsActive = false;
    /// Panel position minus pointer position when the drag began.
    platform::Vec3 dragOffset{0};

    // --- Operations (bound to the panel's buttons) ------------------------------
    void ToggleConsole();
    void Drag();
    void ChangeAlpha();
    void CopyLog();

    /// The entry added for one log line (see the table above).
    std::string EntryFor(const std::string& message, platform::LogType type) const;
    /// "RRGGBB" of a colour (alpha left out), upper case.
    static std::string HexRGB(const platform::Color& c);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void HandleLog(const std::string& message, const std::string& stackTrace, platform::LogType type);
    platform::Routine Presentation();
    /// The pointer, in units of the panel's canvas: the first touch, else the mouse.
    platform::Vec2 PointerPosition() const;
    /// Sets the log text's rect to the height of its lines, so the scroll
    /// view can reach every entry.
    void FitLogHeight();
    /// Height the UI gives the '\n'-ended lines of one entry.
    float EntryHeight(const std::string& entry) const;
    platform::Subscription sub_;
    /// Length and height of each entry in the text, newest first.
    struct Kept {
        size_t length;
        float height;
    };
    std::deque<Kept> kept_;
    float entriesHeight_ = 0;
};

}  // namespace MorvoUtils
