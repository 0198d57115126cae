#pragma once
// Application services game code asks for: the version text and the system
// clipboard. The window build installs clipboard functions backed by SDL; a
// headless run keeps the clipboard in memory.
#include <string>

namespace platform {

class Application {
  public:
    /// The game's version text, "1.0.0".
    static const std::string& version();

    static std::string clipboardText();
    static void SetClipboardText(const std::string& text);

    using ClipboardGetter = std::string (*)();
    using ClipboardSetter = void (*)(const std::string&);
    /// Installs the system clipboard; pass nulls to go back to the in-memory one.
    static void SetClipboardFunctions(ClipboardGetter get, ClipboardSetter set);

    /// The run is ending: the executable calls this once its last frame is
    /// done and before the scenes are torn down (window closed, Escape, the
    /// end of a headless run). Code that must not start anything new while
    /// the game tears down asks IsQuitting().
    static void NotifyQuitting();
    static bool IsQuitting();
    /// Back to a running application (tests only).
    static void ResetQuittingForTests();
};

}  // namespace platform
