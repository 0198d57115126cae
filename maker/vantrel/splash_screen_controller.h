#pragma once
// Runs the maker's logo sequence in the first scene: announces its start,
// shows each logo in turn (never two at once), announces the end, and after a
// short pause loads the first game scene by its build-list index. It runs
// once, when its scene starts. A tap (or Space, Enter) gives the logos way:
// the one showing goes at once and the rest are passed over; the two
// announcements still come, in order, and the load follows as usual.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Vantrel {

class SplashLogo;

class SplashScreenController : public platform::Component {
  public:
    static inline platform::Event<> OnSplashScreenStarted{"SplashScreenController.OnSplashScreenStarted"};
    /// The last logo has faded out (at once when there are none).
    static inline platform::Event<> OnAllLogosShowed{"SplashScreenController.OnAllLogosShowed"};

    /// The logos in showing order.
    std::vector<platform::Ref<SplashLogo>> splashLogos;
    /// Pause after the last logo; the load always waits 0.1 s more.
    float secondsAfterLogosToLoad = 0.f;
    /// Build-list index of the first game scene.
    int startingSceneIndex = 1;

    void Start() override;
    void Update() override;
    /// Passes over the logos still to show (what a tap does).
    void SkipLogos();

  private:
    bool skipping_ = false;
    bool logosDone_ = false;
    platform::Routine ShowLogos();
    platform::Routine LoadFirstScene();
};

}  // namespace Vantrel
