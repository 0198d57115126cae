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

void PipePath::Awake() { Curve(); }

void PipePath::Start() { DrawTube(); }

void PipePath::AddPiece(const std::string& name, Vec3 centre, Vec3 dir, float diameter, float length,
                        platform::Color color, platform::MeshKind kind) {
    platform::SceneObject* piece = world()->CreateObjectIn(*gameObject()->scene(), name, transform());
    piece->SetLayer(gameObject()->layer());
    // The mesh's axis is its local Y.
    const platform::Quat turn = glm::dot(dir, Vec3(0, 1, 0)) < -0.9999f
                                    ? glm::angleAxis(3.14159265f, Vec3(1, 0, 0))
                                    : glm::rotation(Vec3(0, 1, 0), dir);
    piece->transform()->SetPositionAndRotation(centre, turn);
    const Vec3 parentScale = glm::max(transform()->lossyScale(), Vec3(1e-4f));
    piece->transform()->SetLocalScale(Vec3(diameter, length, diameter) / parentScale);
    auto* r = piece->AddComponent<platform::MeshRenderer>();
    r->mesh = kind;
    r->material.SetMainColor(color);
}

void PipePath::DrawTube() {
    const PathCurve& c = Curve();
    if (!c.Valid() || tubeRadius <= 0.f) return;
    const int pieces = std::max(1, static_cast<int>(std::ceil(c.Length() / std::max(0.05f, pieceLength))));
    const float step = 1.f / static_cast<float>(pieces);
    const float pieceWorld = c.Length() / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
        const Vec3 a = c.PointAtFraction(static_cast<float>(i) * step);
        const Vec3 b = c.PointAtFraction(static_cast<float>(i + 1) * step);
        if (glm::dot(b - a, b - a) < 1e-10f) continue;
        // A little overlap hides the joints on bends.
        AddPiece("TubePiece" + std::to_string(i), (a + b) * 0.5f, glm::normalize(b - a), 2.f * tubeRadius,
                 pieceWorld * 1.25f, tubeColor, platform::MeshKind::Cylinder);
    }
    if (endRing)
        AddPiece("Outlet", c.LastVertex(), c.TangentAtFraction(1.f), 2.6f * tubeRadius, 0.3f, endRingColor,
                 platform::MeshKind::Tube);
}

}  // namespace Gloopa
