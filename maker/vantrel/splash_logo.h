#pragma once
// One logo of the splash sequence, on the logo's UI group: Run() fades the
// group in, holds it and fades it out again; Skip() cuts it short.
#include "platform/core/component.h"

namespace platform {
class CanvasGroup;
}

namespace Vantrel {

class SplashLogo : public platform::Component {
  public:
    /// The logo's group; its alpha is what fades.
    platform::Ref<platform::CanvasGroup> canvas;
    /// Seconds of each fade (scaled time); 0 or less fades in a single frame.
    float fadeDuration = 1.f;
    /// Seconds the logo stays fully shown (scaled time).
    float duration = 2.f;

    /// Fade in (alpha 0 to 1), hold `duration`, fade out (1 to 0). Ends in the
    /// frame the logo is fully transparent again. Each fade frame sets the alpha
    /// before advancing, so a fade shows its start value on its first frame.
    platform::Routine Run();
    /// Ends a running Run() at once: the logo goes transparent on the next frame.
    void Skip() { skip_ = true; }

    void Start() override;

  private:
    static platform::Routine RunFor(platform::Ref<SplashLogo> logo);
    void SetAlpha(float a);
    bool skip_ = false;
};

}  // namespace Vantrel
