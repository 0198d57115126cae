/*
 * Plays the splash logos one after another, then loads the starting scene after a delay. Start
 * launches the sequence as a routine while Update watches for a tap or key that cuts it short.
 * Skipping does not load the scene itself: it ends the logos early, and the sequence runs on
 * through its usual end.
 */
#include "maker/vantrel/splash_screen_controller.h"

#include "maker/generic_routines.h"
#include "maker/vantrel/splash_logo.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/ui/ui_system.h"

namespace Vantrel {

using platform::Routine;

namespace {
// Always between the last fade and the load, so the final frame of the
// sequence is shown before the scene changes.
constexpr float kLoadDelay = 0.1f;
}  // namespace

void SplashScreenController::Start() {
    OnSplashScreenStarted.Raise();
    StartRoutine(ShowLogos());
}

void SplashScreenController::Update() {
    // Ignores input once a skip is under way or the logos are over, so the final delay cannot be
    // shortened.
    if (logosDone_ || skipping_) return;
    const platform::Input& in = world()->input();
    // A press on a button (a developer tool's) is that button's alone.
    const platform::UiSystem* ui = world()->GetSystem<platform::UiSystem>();
    const bool tap = in.GetMouseButtonDown(0) && !(ui && ui->PressBeganOnButton());
    if (tap || in.GetKeyDown(platform::Key::Space) || in.GetKeyDown(platform::Key::Return)) SkipLogos();
}

void SplashScreenController::SkipLogos() {
    skipping_ = true;
    // Flags logos still to come as well as the running one.
    for (const platform::Ref<SplashLogo>& logo : splashLogos)
        if (SplashLogo* l = logo.Get()) l->Skip();
}

Routine SplashScreenController::ShowLogos() {
    // The routine waits inside the loop, so it walks its own copy: a change to splashLogos
    // meanwhile cannot invalidate the iteration.
    const std::vector<platform::Ref<SplashLogo>> logos = splashLogos;
    for (const platform::Ref<SplashLogo>& logo : logos) {
        // Checked before each logo, so after a skip the remaining ones are not started.
        if (skipping_) break;
        if (SplashLogo* l = logo.Get()) co_await l->Run();
    }
    logosDone_ = true;
    OnAllLogosShowed.Raise();
    StartRoutine(LoadFirstScene());
}

Routine SplashScreenController::LoadFirstScene() {
    // A setting of 1 second waits 1.1 seconds in total.
    co_await MorvoResources::MorvoUtils::GenericRoutines::WaitSeconds(secondsAfterLogosToLoad + kLoadDelay);
    platform::SceneManager::LoadScene(startingSceneIndex);
}

}  // namespace Vantrel

GLOOPA_COMPONENT(Vantrel::SplashScreenController, "SplashScreenController") {
    t.Field("splashLogos", &Vantrel::SplashScreenController::splashLogos);
    t.Field("secondsAfterLogosToLoad", &Vantrel::SplashScreenController::secondsAfterLogosToLoad);
    t.Field("startingSceneIndex", &Vantrel::SplashScreenController::startingSceneIndex);
}
