/*
 * Works out where, how wide and how dark the disc under an object is. Place() asks the installed
 * probe for a surface, falls back to a fixed height when allowed, then turns the height above that
 * surface into radius and alpha.
 */
#include "platform/gfx/blob_shadow.h"

#include "platform/core/reflect.h"
#include "platform/core/services.h"
#include "platform/core/transform.h"

namespace platform {

namespace {
struct GroundProbeService {
    BlobShadow::GroundProbe probe;
};
}  // namespace

void BlobShadow::SetGroundProbe(GroundProbe probe) {
    if (probe)
        CurrentServices().Install(std::make_unique<GroundProbeService>(GroundProbeService{std::move(probe)}));
    else
        CurrentServices().Remove<GroundProbeService>();
}

const BlobShadow::GroundProbe& BlobShadow::groundProbe() {
    static const GroundProbe none;
    const GroundProbeService* s = FindService<GroundProbeService>();
    return s ? s->probe : none;
}

bool BlobShadow::Place(Placement& out) const {
    const Vec3 from = transform()->position();
    GroundHit hit;
    bool found = false;
    if (const auto& probe = groundProbe()) found = probe(from, maxDistance, gameObject(), hit);
    if (!found) {
        // The fallback plane counts only from above: an object under it gets no disc.
        if (!useFallbackHeight || from.y < fallbackHeight) return false;
        hit.point = Vec3(from.x, fallbackHeight, from.z);
        hit.normal = Vec3(0, 1, 0);
    }
    // An origin below the surface it hit counts as touching it.
    const float h = std::max(0.f, from.y - hit.point.y);
    // A maxDistance of zero must leave here, as the next line divides by it.
    if (maxDistance <= 0 || h >= maxDistance) return false;
    const float k = 1.f - h / maxDistance;  // 1 at contact, 0 at maxDistance
    out.center = hit.point;
    out.normal = math::Normalized(hit.normal);
    if (math::Length(out.normal) < 0.5f) out.normal = Vec3(0, 1, 0);
    // Scale with the object's footprint so a squashed jelly casts a wider blob.
    const Vec3 s = transform()->lossyScale();
    const float footprint = std::max(0.05f, 0.5f * (std::fabs(s.x) + std::fabs(s.z)));
    out.radius = radius * footprint * (0.55f + 0.45f * k);
    // Alpha falls with the square of k, faster than the radius: with maxDistance 8, opacity 0.45
    // and height 4, k is 0.5, the radius factor 0.775 and alpha 0.1125.
    out.alpha = math::Clamp01(opacity) * k * k;
    return out.alpha > 0.002f;
}

GLOOPA_COMPONENT(BlobShadow, "BlobShadow") {
    t.Field("radius", &BlobShadow::radius);
    t.Field("opacity", &BlobShadow::opacity);
    t.Field("maxDistance", &BlobShadow::maxDistance);
    t.Field("useFallbackHeight", &BlobShadow::useFallbackHeight);
    t.Field("fallbackHeight", &BlobShadow::fallbackHeight);
}

}  // namespace platform
