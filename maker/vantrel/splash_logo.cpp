#include "maker/vantrel/splash_logo.h"

#include "maker/generic_routines.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/ui/canvas_group.h"

namespace Vantrel {

using platform::NextFrame;
using platform::Routine;
using platform::Time;

void SplashLogo::Start() { SetAlpha(0.f); }

void SplashLogo::SetAlpha(float a) {
    if (platform::CanvasGroup* g = canvas.Get()) g->alpha = a;
}

Routine SplashLogo::Run() { return RunFor(platform::Ref<SplashLogo>(this)); }

Routine SplashLogo::RunFor(platform::Ref<SplashLogo> logo) {
    // The routine runs inside the controller's, so it holds the logo by a
    // Ref: a logo removed mid-sequence ends its part instead of dangling.
    const auto step = [&logo] {
        const float fade = logo->fadeDuration;
        return fade > 0.f ? Time::deltaTime() / fade : 1.f;
    };
    // A skipped logo goes transparent and the routine ends.
    const auto skipped = [&logo] { return !logo || logo->skip_; };
    float t = 0.f;
    while (t < 1.f) {
        logo->SetAlpha(t);
        t += step();  // this frame's duration, before the wait
        co_await NextFrame{};
        if (!logo) co_return;
        if (skipped()) break;
    }
    if (!skipped()) {
        logo->SetAlpha(1.f);
        // The hold, as WaitSeconds counts it, one frame at a time.
        const float holdStart = Time::time();
        while (Time::time() < holdStart + logo->duration) {
            co_await NextFrame{};
            if (!logo) co_return;
            if (skipped()) break;
        }
    }
    if (!skipped()) {
        t = 0.f;
        while (t < 1.f) {
            logo->SetAlpha(1.f - t);
            t += step();
            co_await NextFrame{};
            if (!logo) co_return;
            if (skipped()) break;
        }
    }
    logo->SetAlpha(0.f);
}

}  // namespace Vantrel

GLOOPA_COMPONENT(Vantrel::SplashLogo, "SplashLogo") {
    t.Field("canvas", &Vantrel::SplashLogo::canvas);
    t.Field("fadeDuration", &Vantrel::SplashLogo::fadeDuration);
    t.Field("duration", &Vantrel::SplashLogo::duration);
}
