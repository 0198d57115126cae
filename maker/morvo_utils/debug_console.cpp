/*
 * Shows log messages in a text label, newest first, and lets the user drag the panel, switch it
 * between an opaque and a transparent look and copy the text. EntryFor formats each message;
 * HandleLog puts it at the front of the label and records its byte length and height in kept_.
 * Those records must mirror the label's text, because old entries are cut off by them. Awake
 * prepares the colour strings before it subscribes, since HandleLog depends on them. Drag only
 * records the grip, and Update moves the panel while the pointer is held.
 */
#include "maker/morvo_utils/debug_console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "maker/generic_routines.h"
#include "platform/core/reflect.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/gfx/application.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text_label.h"
#include "platform/ui/text_lines.h"
#include "platform/ui/ui_layout.h"

namespace MorvoUtils {

using platform::Color;
using platform::LogType;
using platform::Vec2;
using platform::Vec3;

GLOOPA_COMPONENT(DebugConsole, "DebugConsole") {
    t.Field("textBackground", &DebugConsole::textBackground);
    t.Field("textCanvasGroup", &DebugConsole::textCanvasGroup);
    t.Field("sliderBackground", &DebugConsole::sliderBackground);
    t.Field("sliderHandle", &DebugConsole::sliderHandle);
    t.Field("logText", &DebugConsole::logText);
    t.Field("toggleable", &DebugConsole::toggleable);
    t.Field("scrollbar", &DebugConsole::scrollbar);
    t.Field("consolePanel", &DebugConsole::consolePanel);
    t.Field("handleAlpha", &DebugConsole::handleAlpha);
    t.Field("backgroundsAlpha", &DebugConsole::backgroundsAlpha);
    t.Field("logTextTransparentColor", &DebugConsole::logTextTransparentColor);
    t.Field("transparentErrorColor", &DebugConsole::transparentErrorColor);
    t.Field("transparentWarningColor", &DebugConsole::transparentWarningColor);
    t.Field("opaqueErrorColor", &DebugConsole::opaqueErrorColor);
    t.Field("opaqueWarningColor", &DebugConsole::opaqueWarningColor);
    t.Field("showPresentation", &DebugConsole::showPresentation);
    t.Field("isTransparent", &DebugConsole::isTransparent);
    t.Field("maxEntries", &DebugConsole::maxEntries);
    t.Method("ToggleConsole", &DebugConsole::ToggleConsole);
    t.Method("Drag", &DebugConsole::Drag);
    t.Method("ChangeAlpha", &DebugConsole::ChangeAlpha);
    t.Method("CopyLog", &DebugConsole::CopyLog);
}

namespace {

// Two line feeds, so a blank line follows each entry. These three characters are part of the
// recorded entry length.
constexpr const char* kLineEnd = "\r\n\n";

// Replaces the colour of every colour tag "<color=#from>" by "<color=#to>".
// Only whole tags are rewritten, so a message that happens to contain the same
// six hex digits keeps its text.
void RecolorTags(std::string& text, const std::string& from, const std::string& to) {
    if (from == to) return;
    const std::string needle = "<color=#" + from + ">";
    const std::string replacement = "<color=#" + to + ">";
    for (size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + replacement.size()))
        text.replace(at, needle.size(), replacement);
}

void SetAlpha(platform::Image* image, float alpha) {
    if (image) image->color.a = alpha;
}

}  // namespace

// Alpha is dropped, as the tags hold only six digits. Clamping keeps each channel within two
// digits, so the text and its terminator take 7 of the 8 bytes. A channel of 0.5 gives 127.5,
// rounds to 128 and prints as 80.
std::string DebugConsole::HexRGB(const Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

// The colour follows the current mode, so a new entry matches the older ones that ChangeAlpha has
// already recoloured. Types other than error and warning get no prefix or tag and take the label's
// own colour.
std::string DebugConsole::EntryFor(const std::string& message, LogType type) const {
    switch (type) {
        case LogType::Error: {
            const std::string& colour = isTransparent ? transparentErrorStr : opaqueErrorStr;
            return "<size=45><b><color=#" + colour + ">E:" + message + "</color></b></size>" + kLineEnd;
        }
        case LogType::Warning: {
            const std::string& colour = isTransparent ? transparentWarningStr : opaqueWarningStr;
            return "<b><color=#" + colour + ">W:" + message + "</color></b>" + kLineEnd;
        }
        default:
            return message + kLineEnd;
    }
}

void DebugConsole::Awake() {
    if (platform::TextLabel* label = logText.Get()) {
        // Saved before ChangeAlpha can overwrite it; this is the colour that the opaque mode
        // restores.
        logTextOriginalColor = label->color;
        label->text.clear();
    }
    transparentErrorStr = HexRGB(transparentErrorColor);
    opaqueErrorStr = HexRGB(opaqueErrorColor);
    transparentWarningStr = HexRGB(transparentWarningColor);
    opaqueWarningStr = HexRGB(opaqueWarningColor);
    // The test keeps a repeated call from subscribing twice, which would show each message twice.
    if (!sub_) sub_ = platform::Log::messageReceived().Subscribe(this, &DebugConsole::HandleLog);
    FitLogHeight();
}

void DebugConsole::Start() {
    if (platform::Scrollbar* bar = scrollbar.Get()) bar->SetValue(1.f);
    if (showPresentation) StartRoutine(Presentation());
}

// Ends the subscription from Awake, so that no message reaches a destroyed console.
void DebugConsole::OnDestroy() { sub_.Reset(); }

void DebugConsole::HandleLog(const std::string& message, const std::string&, LogType type) {
    platform::TextLabel* label = logText.Get();
    // Without a label the message is dropped and not recorded, which keeps kept_ in step with the
    // text.
    if (!label) return;
    const std::string entry = EntryFor(message, type);
    label->text.insert(0, entry);
    const float h = EntryHeight(entry);
    // The front of kept_ corresponds to the front of the text, so the oldest entry is at the back
    // of both.
    kept_.push_front({entry.size(), h});
    entriesHeight_ += h;
    // Recolouring swaps six hex digits for six, so the kept lengths stay true.
    while (kept_.size() > static_cast<size_t>(std::max(1, maxEntries))) {
        // Cuts the oldest entry off the end by its byte length: with a limit of 2 and lengths 10,
        // 20 and 30, the 60 bytes shrink to 30. The min keeps the unsigned subtraction from
        // wrapping if the text is shorter than recorded. The limit is at least 1, so the newest
        // entry survives even when maxEntries is zero or negative.
        label->text.resize(label->text.size() - std::min(label->text.size(), kept_.back().length));
        // Subtracts the height stored at insertion, not a new measurement, so that the sum loses
        // what this entry added.
        entriesHeight_ -= kept_.back().height;
        kept_.pop_back();
    }
    FitLogHeight();
}

void DebugConsole::ToggleConsole() {
    platform::SceneObject* part = toggleable.Get();
    if (!part) return;
    part->SetActive(!part->activeInHierarchy());
}

// The first touch takes precedence over the mouse. Needs a world, which Drag checks before
// calling. Without a panel or canvas the raw screen position is returned.
Vec2 DebugConsole::PointerPosition() const {
    const platform::Input& in = world()->input();
    const Vec2 screen = in.touchCount() > 0 ? in.GetTouch(0).position : in.mousePosition();
    // Input comes in screen pixels; the panel moves in its canvas's units, so
    // it stays under the finger whatever the canvas scale.
    const platform::Transform* panel = consolePanel.Get();
    const platform::Canvas* canvas = panel ? platform::ui::CanvasOf(panel) : nullptr;
    return canvas ? platform::ui::ScreenToCanvas(canvas, screen) : screen;
}

// Records where the panel was gripped, so that it does not jump to the pointer. A panel at (100,
// 50) gripped at (90, 40) stores the offset (10, 10); when the pointer reaches (120, 60), Update
// puts the panel at (130, 70). The stored z is the panel's own depth, not a difference.
void DebugConsole::Drag() {
    platform::Transform* panel = consolePanel.Get();
    if (!panel || !world()) return;
    const Vec2 p = PointerPosition();
    const Vec3 at = panel->localPosition();
    // The pointer has no depth here, so the panel keeps its own z.
    dragOffset = Vec3(at.x - p.x, at.y - p.y, at.z);
    dragIsActive = true;
}

void DebugConsole::Update() {
    if (!dragIsActive) return;
    platform::Transform* panel = consolePanel.Get();
    const platform::Input& in = world()->input();
    // The drag ends once neither the mouse button nor a touch is held, or when the panel is gone;
    // a new one needs another call to Drag.
    if (!panel || (!in.GetMouseButton(0) && in.touchCount() == 0)) {
        dragIsActive = false;
        return;
    }
    const Vec2 p = PointerPosition();
    panel->SetLocalPosition(Vec3(p.x + dragOffset.x, p.y + dragOffset.y, dragOffset.z));
}

// Flips between the two looks. Tags already in the text carry their colour with them, so they are
// rewritten along with the label's base colour. The flag changes in the same call, so entries that
// arrive later use the matching colours.
void DebugConsole::ChangeAlpha() {
    platform::TextLabel* label = logText.Get();
    if (isTransparent) {
        SetAlpha(sliderHandle.Get(), 1.f);
        SetAlpha(textBackground.Get(), 1.f);
        SetAlpha(sliderBackground.Get(), 1.f);
        if (label) {
            label->color = logTextOriginalColor;
            RecolorTags(label->text, transparentErrorStr, opaqueErrorStr);
            RecolorTags(label->text, transparentWarningStr, opaqueWarningStr);
        }
        if (platform::CanvasGroup* g = textCanvasGroup.Get()) g->interactable = g->blocksRaycasts = true;
        isTransparent = false;
    } else {
        SetAlpha(sliderHandle.Get(), handleAlpha);
        SetAlpha(textBackground.Get(), backgroundsAlpha);
        SetAlpha(sliderBackground.Get(), backgroundsAlpha);
        if (label) {
            label->color = logTextTransparentColor;
            RecolorTags(label->text, opaqueErrorStr, transparentErrorStr);
            RecolorTags(label->text, opaqueWarningStr, transparentWarningStr);
        }
        // In the transparent look the canvas group takes no interaction and blocks no raycasts.
        if (platform::CanvasGroup* g = textCanvasGroup.Get()) g->interactable = g->blocksRaycasts = false;
        isTransparent = true;
    }
}

void DebugConsole::CopyLog() {
    // The copied text includes the rich-text tags and runs from newest to oldest.
    if (platform::TextLabel* label = logText.Get()) platform::Application::SetClipboardText(label->text);
}

namespace {
/// The lines of a wrapping label as its rect breaks them.
std::vector<platform::ui::TextLine> WrappedLines(const platform::TextLabel& label, const std::string& text) {
    const auto* rt = label.GetComponent<platform::RectTransform>();
    const float width = rt ? platform::ui::CanvasRectOf(rt).size().x : 0.f;
    return platform::ui::BreakLines(
        platform::ui::ParseRichText(text, label.fontSize, label.bold, label.color), width);
}
}  // namespace

// Measures the whole text, including the last line even if no line break ends it. Without
// wrapping, a line is as tall as the largest run on it, and line carries that maximum from one run
// to the next.
float DebugConsole::TextHeight(const platform::TextLabel& label) {
    if (label.wordWrap) {
        float total = 0;
        for (const auto& l : WrappedLines(label, label.text)) total += l.height * 1.1f;
        return total;
    }
    float total = 0, line = 0;
    for (const platform::ui::TextRun& run :
         platform::ui::ParseRichText(label.text, label.fontSize, label.bold, label.color)) {
        for (size_t start = 0;;) {
            const size_t nl = run.text.find('\n', start);
            line = std::max(line, run.size);
            if (nl == std::string::npos) break;
            total += line * 1.1f;
            line = run.size;
            start = nl + 1;
        }
    }
    return total + line * 1.1f;
}

float DebugConsole::EntryHeight(const std::string& entry) const {
    const platform::TextLabel* label = logText.Get();
    if (!label) return 0.f;
    // Every entry closes its tags and ends its last line, so its lines are its own.
    if (label->wordWrap) {
        // All but the empty remainder after the final line break.
        const auto lines = WrappedLines(*label, entry);
        float total = 0;
        // Written as i + 1 < size() so that an empty list does not wrap the unsigned count.
        for (size_t i = 0; i + 1 < lines.size(); ++i) total += lines[i].height * 1.1f;
        return total;
    }
    // Only lines closed by a break are counted; FitLogHeight adds the open one. A run of size 45
    // without a break, followed by a run of size 20 with two breaks, gives 45 * 1.1 + 20 * 1.1 =
    // 71.5.
    float total = 0, line = 0;
    for (const platform::ui::TextRun& run :
         platform::ui::ParseRichText(entry, label->fontSize, label->bold, label->color)) {
        for (size_t start = 0;;) {
            const size_t nl = run.text.find('\n', start);
            line = std::max(line, run.size);
            if (nl == std::string::npos) break;
            total += line * 1.1f;
            line = 0;
            start = nl + 1;
        }
    }
    return total;
}

void DebugConsole::FitLogHeight() {
    platform::TextLabel* label = logText.Get();
    platform::RectTransform* rt = label ? label->GetComponent<platform::RectTransform>() : nullptr;
    if (!rt) return;
    // The entries, then the empty line after the last one.
    const float total = kept_.empty() ? TextHeight(*label) : entriesHeight_ + label->fontSize * 1.1f;
    const float current = platform::ui::CanvasRectOf(rt).size().y;
    // Changes sizeDelta by the difference instead of assigning the total, because the rect's
    // height may also depend on its anchors. A rect of 200 that needs 220 grows by 20.
    rt->sizeDelta.y += total - current;
}

// A demonstration whose messages go through the log and come back through HandleLog like any
// others. The waits use scaled time and add up to 29 seconds, so a stopped game clock also stops
// the demonstration.
platform::Routine DebugConsole::Presentation() {
    using MorvoResources::MorvoUtils::GenericRoutines;
    co_await GenericRoutines::WaitSeconds(3);
    platform::Log::Info("Testando log comum");
    co_await GenericRoutines::WaitSeconds(3);
    platform::Log::Warning("Testando warning");
    co_await GenericRoutines::WaitSeconds(3);
    platform::Log::Error("Testando error");
    co_await GenericRoutines::WaitSeconds(3);
    platform::Log::Info("Teste do alpha");
    co_await GenericRoutines::WaitSeconds(3);
    platform::Log::Warning("Teste de drag");
    co_await GenericRoutines::WaitSeconds(6);
    platform::Log::Info("Teste de cópia");
    co_await GenericRoutines::WaitSeconds(5);
    platform::Log::Error("Cores amigáveis para daltonicos!!!");
    co_await GenericRoutines::WaitSeconds(3);
}

}  // namespace MorvoUtils
