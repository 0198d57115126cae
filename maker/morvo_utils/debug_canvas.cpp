/*
 * Hides its own object at start and, when Setup is called, binds four buttons and fills two
 * labels. The button actions capture copied values, not the component, so a changed fpsPanel or
 * gameResetSceneID takes effect only after another Setup. Buttons and labels that are not set are
 * skipped.
 */
#include "maker/morvo_utils/debug_canvas.h"

#include "platform/core/prefs.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/gfx/application.h"
#include "platform/gfx/system_info.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

namespace MorvoUtils {

GLOOPA_COMPONENT(DebugCanvas, "DebugCanvas") {
    t.Field("gameResetSceneID", &DebugCanvas::gameResetSceneID);
    t.Field("keepAliveAcrossLoads", &DebugCanvas::keepAliveAcrossLoads);
    t.Field("togglePanel", &DebugCanvas::togglePanel);
    t.Field("resetGame", &DebugCanvas::resetGame);
    t.Field("resetScene", &DebugCanvas::resetScene);
    t.Field("clearPrefs", &DebugCanvas::clearPrefs);
    t.Field("fpsPanel", &DebugCanvas::fpsPanel);
    t.Field("platform", &DebugCanvas::platform);
    t.Field("versionNumber", &DebugCanvas::versionNumber);
    t.Method("Setup", &DebugCanvas::Setup);
}

void DebugCanvas::Awake() {
    if (keepAliveAcrossLoads && world()) world()->DontDestroyOnLoad(gameObject());
}

void DebugCanvas::Start() { gameObject()->SetActive(false); }

void DebugCanvas::Setup() {
    // One key for every listener this panel adds; the buttons lose all their
    // run-time listeners anyway, so Setup can run any number of times.
    const void* key = this;
    auto wire = [key](::platform::Button* button, std::function<void()> action) {
        if (!button) return;
        // Other code that wants its own listener on these buttons must add it after Setup, since
        // this drops the earlier ones.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(key, std::move(action));
    };
    // Inside this class the member named platform hides the namespace, hence the leading ::
    // throughout. The Ref is tested at each click, so a destroyed panel is left alone.
    const ::platform::Ref<::platform::SceneObject> fps = fpsPanel;
    const int resetId = gameResetSceneID;
    wire(togglePanel.Get(), [fps] {
        if (::platform::SceneObject* o = fps.Get()) o->SetActive(!o->activeSelf());
    });
    wire(resetGame.Get(), [resetId] {
        // The static handler is looked up at each click, so it may be set or replaced after Setup
        // has run.
        if (resetGameHandler)
            resetGameHandler(resetId);
        else
            ::platform::SceneManager::LoadScene(resetId);
    });
    wire(resetScene.Get(), [] {
        if (::platform::Scene* s = ::platform::SceneManager::GetActiveScene())
            ::platform::SceneManager::LoadScene(s->name());
    });
    wire(clearPrefs.Get(), [] { ::platform::PreferenceStore::DeleteAll(); });

    if (::platform::TextLabel* label = platform.Get())
        label->SetText(::platform::SystemInfo::operatingSystem());
    if (::platform::TextLabel* label = versionNumber.Get())
        label->SetText("v" + ::platform::Application::version());
}

}  // namespace MorvoUtils
