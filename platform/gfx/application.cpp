#include "platform/gfx/application.h"

namespace platform {

namespace {
struct ClipboardState {
    std::string memory;
    Application::ClipboardGetter get = nullptr;
    Application::ClipboardSetter set = nullptr;
};
ClipboardState& Clip() {
    static ClipboardState s;
    return s;
}
}  // namespace

const std::string& Application::version() {
    static const std::string v = "1.0.0";
    return v;
}

std::string Application::clipboardText() {
    auto& c = Clip();
    return c.get ? c.get() : c.memory;
}

void Application::SetClipboardText(const std::string& text) {
    auto& c = Clip();
    if (c.set)
        c.set(text);
    else
        c.memory = text;
}

void Application::SetClipboardFunctions(ClipboardGetter get, ClipboardSetter set) {
    auto& c = Clip();
    // Keep what the system clipboard held, so text copied before a window
    // closes is still there for a headless tail of the run.
    if (c.get && !get) c.memory = c.get();
    c.get = get;
    c.set = set;
}

namespace {
bool gQuitting = false;
}  // namespace

void Application::NotifyQuitting() { gQuitting = true; }
bool Application::IsQuitting() { return gQuitting; }
void Application::ResetQuittingForTests() { gQuitting = false; }

}  // namespace platform
