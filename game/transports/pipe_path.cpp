/*
 * Turns control points local to the object into a cached world-space curve, answers queries from
 * it, and draws it as child mesh objects. Every query goes through Curve(), which rebuilds the
 * cache when needed, so callers have no setup order to keep. The tube is built once, in Start,
 * from that same curve; a later change of the points reaches the queries but not the drawn mesh.
 */
#include "game/transports/pipe_path.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/gfx/renderer.h"

namespace Gloopa {

using platform::Vec3;

GLOOPA_COMPONENT(PipePath, "PipePath") {
    t.Field("points", &PipePath::points);
    t.Field("tubeRadius", &PipePath::tubeRadius);
    t.Field("pieceLength", &PipePath::pieceLength);
    t.Field("tubeColor", &PipePath::tubeColor);
    t.Field("endRing", &PipePath::endRing);
    t.Field("endRingColor", &PipePath::endRingColor);
}

const PathCurve& PipePath::Curve() const {
    platform::Transform* tr = transform();
    // The stamp changes with any change of this transform or its parents.
    const uint64_t stamp = tr->changeStamp();
    // The points are compared by value as well, because editing the public vector does not touch
    // the transform's stamp.
    if (stamp != builtStamp_ || points != builtPoints_) {
        std::vector<Vec3> world;
        world.reserve(points.size());
        for (const Vec3& p : points) world.push_back(tr->TransformPoint(p));
        curve_.Build(world);
        builtStamp_ = stamp;
        builtPoints_ = points;
    }
    return curve_;
}

bool PipePath::Valid() const { return Curve().Valid(); }
Vec3 PipePath::FirstVertex() const { return Curve().FirstVertex(); }
float PipePath::Length() const { return Curve().Length(); }
Vec3 PipePath::PointAtFraction(float t) const { return Curve().PointAtFraction(t); }
Vec3 PipePath::TangentAtFraction(float t) const { return Curve().TangentAtFraction(t); }

// Fills the cache up front; a query that comes earlier builds it by itself.
void PipePath::Awake() { Curve(); }

void PipePath::Start() { DrawTube(); }

// dir must have unit length, for both the -0.9999 test and glm::rotation. When dir points almost
// straight down, the shortest turn from +Y has no single axis, so a half turn about X is used
// instead.
void PipePath::AddPiece(const std::string& name, Vec3 centre, Vec3 dir, float diameter, float length,
                        platform::Color color, platform::MeshKind kind) {
    platform::SceneObject* piece = world()->CreateObjectIn(*gameObject()->scene(), name, transform());
    piece->SetLayer(gameObject()->layer());
    // The mesh's axis is its local Y.
    const platform::Quat turn = glm::dot(dir, Vec3(0, 1, 0)) < -0.9999f
                                    ? glm::angleAxis(3.14159265f, Vec3(1, 0, 0))
                                    : glm::rotation(Vec3(0, 1, 0), dir);
    piece->transform()->SetPositionAndRotation(centre, turn);
    // The sizes are world units, but a child inherits this object's scale, so they are divided by
    // it: diameter 1.2 under scale 2 becomes 0.6. The floor of 1e-4 prevents division by zero.
    const Vec3 parentScale = glm::max(transform()->lossyScale(), Vec3(1e-4f));
    piece->transform()->SetLocalScale(Vec3(diameter, length, diameter) / parentScale);
    auto* r = piece->AddComponent<platform::MeshRenderer>();
    r->mesh = kind;
    r->material.SetMainColor(color);
}

namespace {
// FNV-1a over the mesh's inputs, quantised, so an identical pipe maps to the same stored mesh.
uint64_t ContentKey(const std::vector<Vec3>& centres, float outer, float inner) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float v) {
        // Rounds to thousandths, so 0.62 and 0.6202 both mix in as 620 and tiny float noise does
        // not make a new key.
        const auto q = static_cast<int64_t>(std::lround(v * 1000.f));
        // Takes the bytes lowest first by shifting, so the key does not depend on the machine's
        // byte order.
        for (int i = 0; i < 8; ++i)
            h = (h ^ ((static_cast<uint64_t>(q) >> (8 * i)) & 0xFF)) * 1099511628211ull;
    };
    mix(outer);
    mix(inner);
    for (const Vec3& c : centres) {
        mix(c.x);
        mix(c.y);
        mix(c.z);
    }
    return h;
}
}  // namespace

// The old children go before the validity test, so a curve that has become unusable leaves no
// stale tube. The loop runs over a copy of the child list, which keeps it valid if Destroy alters
// the list.
void PipePath::DrawTube() {
    // A clone of a drawn pipe brings its tube along: draw afresh.
    for (platform::Transform* child : std::vector<platform::Transform*>(transform()->children()))
        if (child->name() == "TubeMesh" || child->name() == "Outlet") platform::Destroy(child->gameObject());
    const PathCurve& c = Curve();
    if (!c.Valid() || tubeRadius <= 0.f) return;
    // Rings every pieceLength along the curve, in this object's space.
    const int pieces = std::max(1, static_cast<int>(std::ceil(c.Length() / std::max(0.05f, pieceLength))));
    std::vector<Vec3> centres;
    centres.reserve(static_cast<size_t>(pieces + 1));
    for (int i = 0; i <= pieces; ++i)
        centres.push_back(transform()->InverseTransformPoint(
            c.PointAtFraction(static_cast<float>(i) / static_cast<float>(pieces))));
    const Vec3 scale = glm::max(transform()->lossyScale(), Vec3(1e-4f));
    // The mesh lives in local space, so the world radius is divided by the x scale: 0.62 at scale
    // 2 gives outer 0.31 and inner 0.248.
    const float outer = tubeRadius / scale.x, inner = 0.8f * outer;
    const uint64_t key = platform::RegisterCustomMesh(ContentKey(centres, outer, inner),
                                                      platform::BuildSweptTube(centres, outer, inner, 18));

    platform::SceneObject* tube = world()->CreateObjectIn(*gameObject()->scene(), "TubeMesh", transform());
    tube->SetLayer(gameObject()->layer());
    auto* r = tube->AddComponent<platform::MeshRenderer>();
    r->mesh = platform::MeshKind::Custom;
    r->customMesh = key;
    r->material.SetMainColor(tubeColor);

    // The ring's diameter is 2.6 radii against the tube's 2, so it stands out by 0.3 radii all
    // round.
    if (endRing)
        AddPiece("Outlet", c.LastVertex(), c.TangentAtFraction(1.f), 2.6f * tubeRadius, 0.3f, endRingColor,
                 platform::MeshKind::Tube);
}

}  // namespace Gloopa
