/*
 * Puts up an opaque panel with the wrapped load error and one button, and loads a scene when that
 * button is clicked. AfterFrame polls the world and calls Show once a failure is set and no screen
 * stands. Show chooses target_ and builds the objects, and a click later runs Back, which clears
 * the failure and loads target_. The choice is kept in a member because the click comes in a later
 * frame than Show.
 */
#include "app/load_error_screen.h"

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace gloopa_app {

namespace {

using platform::Vec2;

platform::RectTransform* Rect(platform::World& w, platform::Transform* parent, const char* name, Vec2 pos,
                              Vec2 size) {
    platform::SceneObject* o = w.CreateObject(name, parent);
    auto* rt = o->AddComponent<platform::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

platform::TextLabel* Label(platform::World& w, platform::Transform* parent, const char* name, Vec2 pos,
                           Vec2 size, const std::string& text, float fontSize) {
    auto* t = Rect(w, parent, name, pos, size)->gameObject()->AddComponent<platform::TextLabel>();
    t->text = text;
    t->fontSize = fontSize;
    t->richText = false;  // file names are shown as they are
    return t;
}

}  // namespace

std::string LoadErrorScreen::Wrap(const std::string& error, size_t width) {
    // Break after spaces, slashes and '#', so paths split where they read well.
    std::string out, line;
    // Counts the characters up to and including the last break character, so it serves directly as
    // the length to cut.
    size_t lastBreak = std::string::npos;
    for (char c : error) {
        line += c;
        if (c == ' ' || c == '/' || c == '#') lastBreak = line.size();
        if (line.size() >= width) {
            // A break in the first half of the line is ignored, or lines would become very short.
            // With width 10, "abcdef ghijk" has its break at 7, above 5, and gives "abcdef" and
            // "ghijk"; "abc defghijk" has it at 4 and is cut hard into "abc defghi" and "jk".
            const size_t cut =
                lastBreak != std::string::npos && lastBreak > width / 2 ? lastBreak : line.size();
            std::string head = line.substr(0, cut);
            while (!head.empty() && head.back() == ' ') head.pop_back();
            out += head + "\n";
            line = line.substr(cut);
            // What is left of the line holds no break character, since the cut fell right after
            // the last one or took the whole line.
            lastBreak = std::string::npos;
        }
    }
    return out + line;
}

void LoadErrorScreen::AfterFrame() {
    // Without the showing() test, another screen would be built on each frame while the failure
    // stands.
    if (world_.loadFailure().empty() || showing()) return;
    Show();
}

void LoadErrorScreen::Show() {
    platform::World& w = world_;
    // Back to the last scene that loaded; with none, try the failed one again
    // (its file may have been mended meanwhile).
    target_ = w.lastGoodScene().empty() ? w.failedSceneName() : w.lastGoodScene();

    platform::SceneObject* root = w.CreateObject("LoadErrorScreen");
    root->AddComponent<platform::RectTransform>();
    root->AddComponent<platform::Canvas>()->sortingOrder = 1000;  // above every game canvas
    root_ = platform::Ref<platform::SceneObject>(root);

    // The zero size is a placeholder: StretchToParent makes the panel fill the root.
    platform::RectTransform* panel = Rect(w, root->transform(), "Panel", {0, 0}, {0, 0});
    panel->StretchToParent();
    auto* bg = panel->gameObject()->AddComponent<platform::Image>();
    bg->color = platform::Color(0.22f, 0.12f, 0.38f, 1.f);  // opaque: blocks touches to the world

    Label(w, panel->transform(), "Title", {0, 330}, {480, 110}, "OOPS!", 84)->color =
        platform::Color(1.f, 0.82f, 0.25f, 1.f);
    Label(w, panel->transform(), "Subtitle", {0, 250}, {480, 50}, "This scene could not be loaded", 30);
    auto* box = Rect(w, panel->transform(), "MessageBox", {0, 20}, {500, 380});
    auto* boxImage = box->gameObject()->AddComponent<platform::Image>();
    boxImage->sprite = platform::ImageSprite::Rounded;
    boxImage->color = platform::Color(0.1f, 0.05f, 0.2f, 0.9f);
    // 34 characters over a width of 470 leave nearly 14 units for each at font size 22; change
    // these numbers together.
    auto* msg = Label(w, box->transform(), "Message", {0, 0}, {470, 350}, Wrap(w.loadFailure(), 34), 22);
    msg->bold = false;
    msg->color = platform::Color(1.f, 0.9f, 0.95f, 1.f);

    auto* buttonRect = Rect(w, panel->transform(), "BackButton", {0, -300}, {340, 120});
    auto* buttonImage = buttonRect->gameObject()->AddComponent<platform::Image>();
    buttonImage->sprite = platform::ImageSprite::Rounded;
    buttonImage->color = platform::Color(0.35f, 0.85f, 0.45f, 1.f);
    auto* button = buttonRect->gameObject()->AddComponent<platform::Button>();
    button->onClick.AddListener(this, [this] { Back(); });
    Label(w, buttonRect->transform(), "Label", {0, 0}, {320, 100},
          target_ == w.failedSceneName() ? "TRY AGAIN" : "BACK", 48);
}

void LoadErrorScreen::Back() {
    platform::Log::Info("Leaving the error screen for scene '" + target_ + "'");
    // Cleared before the load is requested, so that a failure of the new load is not wiped and
    // AfterFrame can show it.
    world_.ClearLoadFailure();
    // The screen lives in the failed scene, so this load takes it away.
    world_.LoadScene(target_);
}

}  // namespace gloopa_app
