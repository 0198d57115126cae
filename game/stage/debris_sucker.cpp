/*
 * Takes in the listed pieces, with one routine running for each arrival. Awake links every piece's
 * event to SuckDebris, which records the piece and starts SuckRoutine; that moves it, hides it,
 * eases the meter and tests for completion. Routines may overlap and share suckedDebris and the
 * meter, so the count is read afresh instead of being captured at the start.
 */
#include "game/stage/debris_sucker.h"

#include <algorithm>

#include "game/stage/authoring_warning.h"
#include "game/stage/debris.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"

namespace Gloopa {

using platform::Vec3;

GLOOPA_COMPONENT(DebrisSucker, "DebrisSucker") {
    t.Base("StageTrigger");
    t.Field("stageDebris", &DebrisSucker::stageDebris);
    t.Field("suckTarget", &DebrisSucker::suckTarget);
    t.Field("suckTime", &DebrisSucker::suckTime);
    t.Field("pctToComplete", &DebrisSucker::pctToComplete);
    t.Field("meter", &DebrisSucker::meter);
}

namespace {
constexpr float kMeterTime = 0.3f;
constexpr float kControlDistance = 4.f;
}  // namespace

void DebrisSucker::Awake() {
    if (stageDebris.empty()) WarnAuthoring(this, "lists no stageDebris; it never activates");
    for (size_t i = 0; i < stageDebris.size(); ++i) {
        if (Debris* d = stageDebris[i].Get())
            links_.Add(d, d->OnSucked, this, &DebrisSucker::SuckDebris);
        else
            WarnAuthoring(this, "entry " + std::to_string(i) + " of stageDebris is empty");
    }
    if (!suckTarget) WarnAuthoring(this, "has no suckTarget; pieces are pulled to the sucker itself");
    if (platform::Image* m = meter.Get()) m->fillAmount = 0.f;
}

void DebrisSucker::SuckDebris(platform::Transform* piece) {
    if (!platform::Alive(piece)) return;
    piece->SetParent(transform(), true);
    // Counted on arrival, before the pull, so the meter's goal also covers pieces still on their
    // way.
    suckedDebris.emplace_back(piece);
    StartRoutine(SuckRoutine(platform::Ref<platform::Transform>(piece)));
}

platform::Routine DebrisSucker::SuckRoutine(platform::Ref<platform::Transform> piece) {
    auto targetPosition = [this] {
        platform::Transform* t = suckTarget.Get();
        return t ? t->position() : transform()->position();
    };
    float start = platform::Time::time();
    const Vec3 p0 = piece ? piece->position() : Vec3(0);
    platform::Transform* target = suckTarget.Get();
    // The control point stays as it was at the start, while the end point is read again each frame
    // and follows a moving target.
    const Vec3 control = target ? target->position() + kControlDistance * target->forward()
                                : transform()->position() + kControlDistance * transform()->forward();
    float elapsed = 0.f;
    while (elapsed < suckTime) {
        // Read inside the loop, so the frame that passes suckTime still runs with a = 1 and puts
        // the piece on the target. A suckTime of 0 skips the loop and hides the piece at once.
        elapsed = platform::Time::time() - start;
        const float a = suckTime > 0.f ? platform::math::Clamp01(elapsed / suckTime) : 1.f;
        const Vec3 t = targetPosition();
        if (piece)
            piece->SetPosition(platform::math::Lerp(platform::math::Lerp(p0, control, a),
                                                    platform::math::Lerp(control, t, a), a));
        co_await platform::NextFrame{};
    }
    if (piece) piece->gameObject()->SetActive(false);

    // The fraction is of all listed entries, empty ones included: 3 pieces of 4 entries give 0.75.
    // The divisor is at least 1.
    const float total = static_cast<float>(std::max<size_t>(1, stageDebris.size()));
    platform::Image* m = meter.Get();
    const float f0 = m ? m->fillAmount : 0.f;
    start = platform::Time::time();
    elapsed = 0.f;
    while (elapsed < kMeterTime) {
        elapsed = platform::Time::time() - start;
        // The goal can rise during the ease when another piece arrives. From 0.25 towards 0.5, the
        // fill is 0.375 after 0.15 s.
        const float goal = static_cast<float>(suckedDebris.size()) / total;
        if ((m = meter.Get())) m->fillAmount = f0 + (goal - f0) * std::min(1.f, elapsed / kMeterTime);
        co_await platform::NextFrame{};
    }
    // Worked out from the count and not from the meter, so the sucker also completes without one.
    const float fill = static_cast<float>(suckedDebris.size()) / total;
    if ((m = meter.Get())) m->fillAmount = fill;
    if (fill >= pctToComplete) ActivateTrigger();
}

}  // namespace Gloopa
