/*
 * Drives the developer log console built from its template through real log calls, taps, drags and
 * clipboard reads, and compares the label's marked-up text and the layout with what is expected.
 * The fixture spawns the console and runs one frame before each test; log calls then change the
 * label, while scripted touches need further frames to take effect. Expected strings are assembled
 * by two small helpers, so a change of the entry format shows up there first. Positions from the
 * fixture are in screen pixels, but canvas rects and anchored positions are in canvas units of two
 * pixels.
 */
#include "maker/morvo_utils/debug_console.h"

#include <gtest/gtest.h>

#include "dev_tools_fixture.h"
#include "maker/morvo_utils/no_drag_scroll_rect.h"
#include "platform/gfx/application.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text_label.h"
#include "platform/ui/text_lines.h"
#include "platform/ui/ui_layout.h"

using namespace platform;
using MorvoUtils::DebugConsole;

namespace {

// The template's entry colours.
const std::string kOpaqueError = "FF7A45", kOpaqueWarning = "F0E442";
// The colours that entries carry while the console is see-through. Switching looks swaps them with
// the opaque pair, both in entries already shown and in new ones.
const std::string kSeeThroughError = "D55E00", kSeeThroughWarning = "0072B2";

// Errors are bold and carry their own size tag of 45, which warnings lack, so one error line is
// laid out at a different size from the rest. The trailing "\r\n\n" belongs to the entry: tests
// that count or trim entries rely on that ending.
std::string ErrorEntry(const std::string& colour, const std::string& m) {
    return "<size=45><b><color=#" + colour + ">E:" + m + "</color></b></size>\r\n\n";
}
std::string WarningEntry(const std::string& colour, const std::string& m) {
    return "<b><color=#" + colour + ">W:" + m + "</color></b>\r\n\n";
}

// Holds one live console per test. The pointers belong to the world and are valid until TearDown
// destroys it. The ASSERT checks in SetUp stop it at the first missing part, before a null pointer
// is followed.
class DebugConsoleTest : public dev_testing::DevToolsFixture {
  public:
    SceneObject* root = nullptr;
    DebugConsole* console = nullptr;
    TextLabel* text = nullptr;

    void SetUp() override {
        DevToolsFixture::SetUp();
        root = Spawn("dev/debug_console");
        ASSERT_NE(root, nullptr);
        console = root->GetComponent<DebugConsole>();
        ASSERT_NE(console, nullptr);
        text = console->logText.Get();
        ASSERT_NE(text, nullptr);
        // One frame lets the new console start up and be laid out before a test measures or
        // touches it.
        Frames();
    }
    SceneObject* Part(const std::string& path) { return Child(root, path); }
    Vec2 PanelCenter() { return CenterOf(Part("Panel")); }
};

}  // namespace

// Logs one message of each type and reads the label without running a frame, so entries must
// appear during the log call itself. Assert and Exception come out as plain text just like Info;
// only warnings and errors get markup.
TEST_F(DebugConsoleTest, NewestEntryOnTopEachKindInItsOwnForm) {
    EXPECT_EQ(text->text, "") << "the authored text is cleared on creation";
    Log::Info("A");
    Log::Warning("B");
    Log::Error("C");
    Log::Write(LogType::Assert, "D");
    Log::Write(LogType::Exception, "E");
    EXPECT_EQ(text->text, "E\r\n\nD\r\n\n" + ErrorEntry(kOpaqueError, "C") +
                              WarningEntry(kOpaqueWarning, "B") + "A\r\n\n");
}

TEST_F(DebugConsoleTest, SwitchingLooksRecoloursEntriesAndSurfaces) {
    Image* background = Part("Panel/Body/LogView")->GetComponent<Image>();
    Image* track = Part("Panel/Body/Scrollbar")->GetComponent<Image>();
    Image* handle = Part("Panel/Body/Scrollbar/Handle")->GetComponent<Image>();
    CanvasGroup* group = Part("Panel/Body/LogView")->GetComponent<CanvasGroup>();
    // Taken before the switch, because the see-through look replaces the label's own colour with
    // black and the way back must restore exactly this value.
    const Color authoredText = text->color;

    // Logged in the opaque look, so the check after the tap proves that existing entries are
    // recoloured, not just later ones.
    Log::Warning("before");
    Tap(Part("Panel/AlphaButton"));
    ASSERT_TRUE(console->isTransparent);
    EXPECT_FLOAT_EQ(handle->color.a, 0.5f);
    EXPECT_FLOAT_EQ(background->color.a, 0.15f);
    EXPECT_FLOAT_EQ(track->color.a, 0.15f);
    EXPECT_EQ(text->color, Color(0, 0, 0, 1));
    // Both flags go off together, so the log area neither reacts to touches nor stops them on
    // their way to what lies beneath.
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_EQ(text->text, WarningEntry(kSeeThroughWarning, "before"));

    // A message that happens to hold a colour's digits is not a colour.
    Log::Info("id " + kSeeThroughError);
    Log::Error("during");
    Tap(Part("Panel/AlphaButton"));
    ASSERT_FALSE(console->isTransparent);
    EXPECT_FLOAT_EQ(handle->color.a, 1.f);
    EXPECT_FLOAT_EQ(background->color.a, 1.f);
    EXPECT_FLOAT_EQ(track->color.a, 1.f);
    EXPECT_EQ(text->color, authoredText);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);
    // "during" was written with D55E00 and must return as FF7A45, while the same digits inside the
    // plain message stay. A replacement that searched for the bare digits instead of the colour
    // tag would change the message too.
    EXPECT_EQ(text->text, ErrorEntry(kOpaqueError, "during") + "id " + kSeeThroughError + "\r\n\n" +
                              WarningEntry(kOpaqueWarning, "before"));
}

// Puts a counting button beneath the console and taps the same point in both looks. The counter
// has to stay at 0, rise to 1, then stay at 1 when the header is tapped.
TEST_F(DebugConsoleTest, SeeThroughLookLetsTouchesReachTheGameBelow) {
    // A full-screen game button under the console.
    SceneObject* game = world->CreateObject("Game");
    game->AddComponent<RectTransform>();
    game->AddComponent<Canvas>();
    SceneObject* under = world->CreateObject("Under", game->transform());
    under->AddComponent<RectTransform>()->StretchToParent();
    under->AddComponent<Image>();
    int clicks = 0;
    under->AddComponent<Button>()->onClick.AddListener(&clicks, [&clicks] { ++clicks; });
    // The new canvas and its stretched button need a frame of layout before a tap can find them.
    Frames();

    const Vec2 onText = CenterOf(Part("Panel/Body/LogView"));
    Tap(onText);
    EXPECT_EQ(clicks, 0) << "the opaque log catches the touch";
    console->ChangeAlpha();
    Tap(onText);
    EXPECT_EQ(clicks, 1) << "the see-through log lets it through";
    Tap(Part("Panel/Header"));
    EXPECT_EQ(clicks, 1) << "the header still catches touches";
}

TEST_F(DebugConsoleTest, CopyPutsTheWholeMarkedUpTextOnTheClipboard) {
    Application::SetClipboardText("something older");
    Log::Info("plain");
    Log::Warning("careful");
    Tap(Part("Panel/CopyButton"));
    // The clipboard gets the tags along with the words, newest entry first, and the older
    // clipboard content is replaced rather than extended.
    EXPECT_EQ(Application::clipboardText(), WarningEntry(kOpaqueWarning, "careful") + "plain\r\n\n");
}

// Toggles the body off, logs, and toggles it on again. The entry must be there afterwards, so
// collecting cannot depend on the body being active.
TEST_F(DebugConsoleTest, HiddenConsoleKeepsCollectingEntries) {
    SceneObject* body = Part("Panel/Body");
    Tap(Part("Panel/ToggleButton"));
    ASSERT_FALSE(body->activeInHierarchy());
    Log::Info("while hidden");
    Tap(Part("Panel/ToggleButton"));
    ASSERT_TRUE(body->activeInHierarchy());
    EXPECT_EQ(text->text, "while hidden\r\n\n");
}

// Runs the same drag once with finger events and once with mouse events. The panel must follow the
// pointer by the same number of pixels: a step of (120, -160) pixels is (60, -80) canvas units, so
// a missing conversion would double the movement.
TEST_F(DebugConsoleTest, DraggingTheHandleMovesThePanelUnderThePointerUntilReleased) {
    using K = InputEvent::Kind;
    struct Case {
        const char* pointer;
        K down, move, up;
    };
    const Case cases[] = {{"finger", K::FingerDown, K::FingerMove, K::FingerUp},
                          {"mouse", K::MouseDown, K::MouseMove, K::MouseUp}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        Input& in = world->input();
        // Measured anew for each pointer kind, since the mouse case begins where the finger case
        // dropped the panel.
        const Vec2 start = PanelCenter();
        const Vec2 grab = CenterOf(Part("Panel/Header")) + Vec2(-200, 0);  // left of the buttons
        in.Push({c.down, grab, 0});
        Frames();
        ASSERT_TRUE(console->dragIsActive);
        const Vec2 step(120, -160);
        in.Push({c.move, grab + step, 0});
        Frames();
        EXPECT_NEAR(PanelCenter().x, start.x + step.x, 1e-3f);
        EXPECT_NEAR(PanelCenter().y, start.y + step.y, 1e-3f);

        in.Push({c.up, grab + step, 0});
        Frames(2);
        EXPECT_FALSE(console->dragIsActive);
        // Moves the mouse well away after the release. A drag that was not ended would pull the
        // panel along with it.
        in.Push({K::MouseMove, grab + Vec2(300, 300), 0});
        Frames();
        EXPECT_NEAR(PanelCenter().x, start.x + step.x, 1e-3f) << "the panel stays where it was let go";
        EXPECT_NEAR(PanelCenter().y, start.y + step.y, 1e-3f);
    }
}

// Fills the log beyond the height of its view, then tries two drags from the same scrolled-to-top
// position. Dragging the text must leave the content still, while dragging the scrollbar handle
// must move it.
TEST_F(DebugConsoleTest, LogViewScrollsByItsScrollbarButNotByDragsOnTheText) {
    for (int i = 0; i < 40; ++i) Log::Info("line " + std::to_string(i));
    Frames();
    auto* view = Part("Panel/Body/LogView")->GetComponent<MorvoUtils::NoDragScrollRect>();
    ASSERT_NE(view, nullptr);
    RectTransform* content = text->GetComponent<RectTransform>();
    ASSERT_GT(ui::CanvasRectOf(content).size().y,
              ui::CanvasRectOf(view->GetComponent<RectTransform>()).size().y)
        << "the text grows with its entries";

    // Both drags would bring the older entries into view: pulling the text
    // up, or the handle down.
    struct Case {
        const char* where;
        std::string path;
        float stepY;
        bool scrolls;
    };
    const Case cases[] = {{"drag on the text", "Panel/Body/LogView", 40, false},
                          {"drag on the scrollbar handle", "Panel/Body/Scrollbar/Handle", -40, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        view->SetVerticalNormalizedPosition(1.f);
        Frames();
        const float before = content->anchoredPosition.y;
        // Looked up after the scroll position has been reset and a frame has run, because the
        // handle moves with the scrolling and an older position could miss it.
        Vec2 p = CenterOf(Part(c.path));
        world->input().Press(p);
        Frames();
        // Six steps of 40 pixels, each with its own frame, make a 240 pixel drag that the input
        // system sees as continuous movement rather than one jump.
        for (int i = 0; i < 6; ++i) {
            p.y += c.stepY;
            world->input().Drag(p);
            Frames();
        }
        world->input().Release(p);
        Frames(3);
        if (c.scrolls)
            EXPECT_GT(content->anchoredPosition.y, before + 10);
        else
            EXPECT_FLOAT_EQ(content->anchoredPosition.y, before);
    }
}

// Plays the scripted demonstration on a second console and compares the collected log lines with a
// table of expected gaps. The gaps add up to 26 s and the closing wait to 29 s, so the 40 s
// simulated here cover the whole sequence.
TEST_F(DebugConsoleTest, PresentationWritesOneEntryOfEachKindOnSchedule) {
    SceneObject* demo = Spawn("dev/debug_console");
    auto* shown = demo->GetComponent<DebugConsole>();
    shown->showPresentation = true;  // before its first frame, as a scene file sets it
    // Drops whatever was logged during setup, so index 0 is the first line of the demonstration.
    logged.clear();
    for (int i = 0; i < 40 * 60; ++i) Frames();

    struct Step {
        float gap;
        LogType type;
        const char* text;
    };
    const Step steps[] = {{3, LogType::Log, "Testando log comum"},
                          {3, LogType::Warning, "Testando warning"},
                          {3, LogType::Error, "Testando error"},
                          {3, LogType::Log, "Teste do alpha"},
                          {3, LogType::Warning, "Teste de drag"},
                          {6, LogType::Log, "Teste de cópia"},
                          {5, LogType::Error, "Cores amigáveis para daltonicos!!!"}};
    ASSERT_EQ(logged.size(), std::size(steps));
    // Makes the first gap 3 by construction, which is why the absolute time of the first entry is
    // checked separately after the loop.
    float previous = logged[0].time - 3;
    for (size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(logged[i].text, steps[i].text);
        EXPECT_EQ(logged[i].type, steps[i].type) << steps[i].text;
        EXPECT_NEAR(logged[i].time - previous, steps[i].gap, 2.5f * kFrame) << steps[i].text;
        previous = logged[i].time;
    }
    EXPECT_NEAR(logged[0].time, 3.f, 2.5f * kFrame);
    EXPECT_EQ(shown->RunningRoutineCount(), 0) << "the sequence ends 3 s after its last entry";
    // Both consoles show every entry.
    EXPECT_EQ(text->text.rfind("Testando log comum\r\n\n"), text->text.size() - 21);
}

// Sends 60 entries through a limit of 20 and switches look on the way, so 40 to 59 remain. Kinds
// rotate with i % 3: 57 is an error, 58 a warning and 59 plain. Trimming has to keep working on
// entries whose colours were swapped at i = 30.
TEST_F(DebugConsoleTest, KeepsTheLatestEntriesWithTheirHeightAcrossBothLooks) {
    console->maxEntries = 20;
    for (int i = 0; i < 60; ++i) {
        const std::string m = "line " + std::to_string(i);
        if (i % 3 == 0)
            Log::Error(m);
        else if (i % 3 == 1)
            Log::Warning(m);
        else
            Log::Info(m);
        if (i == 30) console->ChangeAlpha();  // recoloured entries keep their length
    }
    // Searching backwards from position 0 can only match at the start, so this is a "begins with"
    // test.
    EXPECT_EQ(text->text.rfind("line 59\r\n\n" + WarningEntry(kSeeThroughWarning, "line 58") +
                                   ErrorEntry(kSeeThroughError, "line 57"),
                               0),
              0u)
        << "newest on top, in the look of their time";
    size_t entries = 0;
    for (size_t at = text->text.find("\r\n\n"); at != std::string::npos;
         at = text->text.find("\r\n\n", at + 1))
        ++entries;
    EXPECT_EQ(entries, 20u);
    // Matching from the closing bracket of one tag to the opening bracket of the next shows that
    // the oldest remaining entry was not cut in the middle.
    EXPECT_NE(text->text.find(">W:line 40<"), std::string::npos);
    EXPECT_EQ(text->text.find("line 39"), std::string::npos) << "the oldest entries have left";
    EXPECT_TRUE(text->text.size() >= 4 && text->text.compare(text->text.size() - 3, 3, "\r\n\n") == 0)
        << "whole entries only";
    // Measured line by line as they came, the rect is as tall as its text.
    EXPECT_NEAR(ui::CanvasRectOf(text->GetComponent<RectTransform>()).size().y,
                DebugConsole::TextHeight(*text), 0.01f);
}

// Compares rect heights around a short and a very long entry, then breaks the label's text itself
// to check the wrapping. No frame runs between the log calls and the measurements, so the rect
// must already be up to date.
TEST_F(DebugConsoleTest, ALongLineWrapsWithinThePanelAndTheViewGrowsToHoldIt) {
    // Read while the label is still empty, so afterShort minus this value is what the short entry
    // added.
    const float oneEntry = ui::CanvasRectOf(text->GetComponent<RectTransform>()).size().y;
    Log::Info("short");
    const float afterShort = ui::CanvasRectOf(text->GetComponent<RectTransform>()).size().y;
    const std::string where =
        "Hot reload: assets/templates/levels/twilight_summit.json: /children/3/components/0/radius: "
        "expected a number, got a string";
    Log::Error(where);
    const float afterLong = ui::CanvasRectOf(text->GetComponent<RectTransform>()).size().y;
    const float width = ui::CanvasRectOf(text->GetComponent<RectTransform>()).size().x;
    // The error is broken into lines no wider than the log, each one kept.
    const auto lines =
        ui::BreakLines(ui::ParseRichText(text->text, text->fontSize, text->bold, text->color), width);
    // Collects the text of the runs without separators, so the path is still found if it was
    // broken across two lines.
    std::string joined;
    for (const auto& l : lines) {
        float w = 0;
        for (const auto& r : l.runs) {
            w += ui::MeasureText(r.text, r.size, r.bold);
            joined += r.text;
        }
        EXPECT_LE(w, width + 0.01f);
    }
    EXPECT_NE(joined.find("/children/3/components/0/radius"), std::string::npos);
    EXPECT_GT(lines.size(), 6u) << "the error takes several lines";
    // The view grows by all of them, so scrolling reaches the end of the line.
    EXPECT_GT(afterLong - afterShort, 2.5f * (afterShort - oneEntry));
    EXPECT_NEAR(afterLong, DebugConsole::TextHeight(*text), 0.01f);
}
