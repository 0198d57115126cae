/*
 * Chooses the sky in force and computes its colour in a direction. Each OnEnable takes a rising
 * stamp from one shared counter, and Current compares the stamps of enabled components, so
 * enabling an old sky again puts it back in front.
 */
#include "platform/gfx/sky_settings.h"

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {

namespace {
uint64_t gNextSkyStamp = 1;
}

SkySettings* SkySettings::Current(const World& world) {
    SkySettings* best = nullptr;
    for (SkySettings* s : world.FindObjectsOfType<SkySettings>())
        if (s->enabled() && (!best || s->enableStamp() > best->enableStamp())) best = s;
    return best;
}

Color SkySettings::Sample(const Vec3& direction) const {
    const Vec3 d = math::Normalized(direction);
    const float y = std::clamp(d.y, -1.f, 1.f);
    // The blend weight reaches 1 at gradientHeight: with 0.4, y = 0.2 gives 0.5^0.8, about 0.57.
    // The 1e-3 floor prevents division by zero.
    const float k = std::pow(std::min(std::fabs(y) / std::max(gradientHeight, 1e-3f), 1.f), 0.8f);
    return Color::Lerp(horizonColor, y >= 0 ? topColor : bottomColor, k);
}

void SkySettings::OnEnable() { enableStamp_ = gNextSkyStamp++; }

GLOOPA_COMPONENT(SkySettings, "SkySettings") {
    t.Field("topColor", &SkySettings::topColor);
    t.Field("horizonColor", &SkySettings::horizonColor);
    t.Field("bottomColor", &SkySettings::bottomColor);
    t.Field("gradientHeight", &SkySettings::gradientHeight);
    t.Field("fogStart", &SkySettings::fogStart);
    t.Field("fogEnd", &SkySettings::fogEnd);
}

}  // namespace platform
