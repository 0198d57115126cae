#include "maker/vantrel/splash_screen_controller.h"

#include "maker/generic_routines.h"
#include "maker/vantrel/splash_logo.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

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

Routine SplashScreenController::ShowLogos() {
    const std::vector<platform::Ref<SplashLogo>> logos = splashLogos;
    for (const platform::Ref<SplashLogo>& logo : logos)
        if (SplashLogo* l = logo.Get()) co_await l->Run();
    OnAllLogosShowed.Raise();
    StartRoutine(LoadFirstScene());
}

Routine SplashScreenController::LoadFirstScene() {
    co_await MorvoResources::MorvoUtils::GenericRoutines::WaitSeconds(secondsAfterLogosToLoad + kLoadDelay);
    platform::SceneManager::LoadScene(startingSceneIndex);
}

}  // namespace Vantrel

GLOOPA_COMPONENT(Vantrel::SplashScreenController, "SplashScreenController") {
    t.Field("splashLogos", &Vantrel::SplashScreenController::splashLogos);
    t.Field("secondsAfterLogosToLoad", &Vantrel::SplashScreenController::secondsAfterLogosToLoad);
    t.Field("startingSceneIndex", &Vantrel::SplashScreenController::startingSceneIndex);
}
