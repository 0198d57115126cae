#pragma once
// Runs the maker's logo sequence before the first game scene.
// Only its announcements exist so far; the behaviour comes with the element itself.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Vantrel {

class SplashScreenController : public platform::Component {
public:
    static inline platform::Event<> OnSplashScreenStarted{"SplashScreenController.OnSplashScreenStarted"};
    static inline platform::Event<> OnAllLogosShowed{"SplashScreenController.OnAllLogosShowed"};
};

}  // namespace Vantrel
