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
};

}  // namespace platform
