/*
 * Builds triangle meshes on the CPU, either from a shape's parameters or by sweeping a pipe along
 * a path. BuildMesh picks a shape function, which fills a Builder with vertices and indices, and
 * then measures the bounds. The Builder's quad and disc helpers compare winding with a wanted
 * outward direction, so most shapes can list corners without tracking their order. Meshes made by
 * game code take another path: RegisterCustomMesh must store them first, and BuildMesh then
 * returns a copy by key.
 */
#include "platform/gfx/mesh.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace platform {

// Compares through Key, so two boxes with different innerRadius are equal, while two ring tiles
// with that difference are normally not.
bool MeshParams::operator==(const MeshParams& o) const { return Key() == o.Key(); }

uint64_t MeshParams::Key() const {
    // The low byte holds the kind plus one, so a Sphere gives 1 and no kind gives 0. Shape
    // parameters start at bit 8.
    uint64_t k = static_cast<uint64_t>(kind) + 1;
    // The shift pushes out the top byte of customKey, which is why RegisterCustomMesh hands out
    // 56-bit keys.
    if (kind == MeshKind::Custom) return k | (customKey << 8);
    if (kind != MeshKind::RingTile) return k;
    // Quantise to 1/1000 so that values read from files hash stably.
    auto q = [](float v) {
        return static_cast<uint64_t>(static_cast<int64_t>(std::lround(v * 1000.f)) & 0xFFFF);
    };
    return k | (q(innerRadius) << 8) | (q(outerRadius) << 24) | (q(arcDegrees) << 40) |
           ((q(thickness) & 0xFF) << 56);
}

namespace {

constexpr float kPi = 3.14159265358979f;

// Triangles are emitted so that cross(b - a, c - a) points out of the surface.
struct Builder {
    MeshData m;
    // Returns the new vertex's index. Shapes store a corner again wherever its normal or uv must
    // differ between faces.
    uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        m.vertices.push_back({p, n, uv});
        return static_cast<uint32_t>(m.vertices.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
    /// Quad a-b-c-d going round the face; flips it if needed so it faces `outward`.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 outward) {
        // The diagonals' cross product has the quad's winding even when one edge
        // has collapsed (the centre of a disc).
        const auto& v = m.vertices;
        // Only the sign matters here. Swapping b and d reverses the winding while keeping the same
        // diagonal a-c, so both triangles flip together.
        if (glm::dot(glm::cross(v[c].position - v[a].position, v[d].position - v[b].position), outward) < 0)
            std::swap(b, d);
        Tri(a, b, c);
        Tri(a, c, d);
    }
    /// Flat quad with its own four vertices (hard edges).
    void FlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
        const Vec3 n = glm::normalize(outward);
        // C++ leaves the order of evaluating these arguments open, so the corners may be stored in
        // any order. The returned indices keep each one in its place.
        Quad(Vertex(a, n, {0, 0}), Vertex(b, n, {1, 0}), Vertex(c, n, {1, 1}), Vertex(d, n, {0, 1}), n);
    }
    // Unlike FlatQuad this takes no outward direction: the order of a, b, c decides which way the
    // face looks. A triangle with no area gets an upward normal instead of a division by zero.
    void FlatTri(Vec3 a, Vec3 b, Vec3 c) {
        Vec3 n = glm::cross(b - a, c - a);
        const float l = glm::length(n);
        n = l > 1e-9f ? n / l : Vec3(0, 1, 0);
        Tri(Vertex(a, n, {0, 0}), Vertex(b, n, {1, 0}), Vertex(c, n, {0.5f, 1}));
    }
    /// A smooth band between two rings of the same segment count around +Y.
    void Band(float r0, float y0, float r1, float y1, int segs, float a0, float a1, bool inward = false) {
        // Taken before any vertex is added, so bands can be appended to a Builder that already
        // holds other parts.
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        // Normal of the slanted side in the (radial, y) plane.
        Vec2 side(r1 - r0, y1 - y0);
        // The normal depends on the order of the rings. Equal radii with y1 above y0 give side (0,
        // +) and a normal of (1, 0), away from the axis; with y1 below y0 it points at the axis.
        // The two rings must differ, since a zero side cannot be normalised.
        Vec2 n2 = glm::normalize(Vec2(side.y, -side.x));
        if (inward) n2 = -n2;
        // Runs to segs inclusive: a full turn stores its first column twice, so u can reach 1 at
        // the seam instead of jumping back to 0.
        for (int i = 0; i <= segs; ++i) {
            const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segs);
            const Vec3 dir(std::sin(a), 0, std::cos(a));
            const Vec3 n = glm::normalize(dir * n2.x + Vec3(0, n2.y, 0));
            const float u = static_cast<float>(i) / static_cast<float>(segs);
            Vertex(dir * r0 + Vec3(0, y0, 0), n, {u, 0});
            Vertex(dir * r1 + Vec3(0, y1, 0), n, {u, 1});
        }
        for (int i = 0; i < segs; ++i) {
            // Column i holds its r0 vertex at a and its r1 vertex at a + 1, so a + 2 and a + 3 are
            // the next column.
            const uint32_t a = base + 2 * static_cast<uint32_t>(i);
            // The mean of the two column normals points out of the middle of the facet, which is
            // enough for Quad to choose the winding.
            const Vec3 mid = (m.vertices[a].normal + m.vertices[a + 2].normal) * 0.5f;
            Quad(a, a + 2, a + 3, a + 1, mid);
        }
    }
    /// A flat annulus (or disc when r0 == 0) at height y facing +Y or -Y.
    void Ring(float r0, float r1, float y, bool up, int segs, float a0, float a1) {
        const Vec3 n(0, up ? 1 : -1, 0);
        if (r0 <= 0) {
            Disc(r1, y, n, segs, a0, a1);
            return;
        }
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (int i = 0; i <= segs; ++i) {
            const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segs);
            const Vec3 dir(std::sin(a), 0, std::cos(a));
            // The inner uv is scaled by r0 / r1 so the texture lies flat across the ring: with
            // radii 0.4 and 0.5 the inner edge sits at 0.4 from the uv centre and the outer at
            // 0.5.
            Vertex(dir * r0 + Vec3(0, y, 0), n,
                   Vec2(dir.x, dir.z) * (r0 / std::max(r1, 1e-6f)) * 0.5f + 0.5f);
            Vertex(dir * r1 + Vec3(0, y, 0), n, Vec2(dir.x, dir.z) * 0.5f + 0.5f);
        }
        for (int i = 0; i < segs; ++i) {
            const uint32_t a = base + 2 * static_cast<uint32_t>(i);
            Quad(a, a + 2, a + 3, a + 1, n);
        }
    }
    /// A flat disc as a fan round one centre vertex: a ring of quads would hold
    /// a zero-area triangle per segment at the centre, shaded and then dropped.
    void Disc(float r, float y, Vec3 n, int segs, float a0, float a1) {
        const uint32_t centre = Vertex(Vec3(0, y, 0), n, {0.5f, 0.5f});
        for (int i = 0; i <= segs; ++i) {
            const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segs);
            const Vec3 dir(std::sin(a), 0, std::cos(a));
            Vertex(dir * r + Vec3(0, y, 0), n, Vec2(dir.x, dir.z) * 0.5f + 0.5f);
        }
        for (uint32_t i = 0; i < static_cast<uint32_t>(segs); ++i) {
            uint32_t b = centre + 1 + i, c = b + 1;
            const auto& v = m.vertices;
            // For growing angles, centre-b-c winds towards +Y: from +Z to +X the cross product is
            // (0, 1, 0). An upward disc keeps that order and a downward one swaps it.
            if (glm::dot(glm::cross(v[b].position - v[centre].position, v[c].position - v[centre].position),
                         n) < 0)
                std::swap(b, c);
            Tri(centre, b, c);
        }
    }
};

void Sphere(Builder& b, int rings, int segs) {
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / rings;
        const float phi = v * kPi;  // 0 at the top
        // Each row repeats its first position at the end with u = 1, giving segs + 1 vertices per
        // row; the index stride below relies on this.
        for (int s = 0; s <= segs; ++s) {
            const float u = static_cast<float>(s) / segs;
            const float th = u * 2 * kPi;
            const Vec3 n(std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th));
            b.Vertex(n * 0.5f, n, {u, 1 - v});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segs; ++s) {
            // a is this row's vertex and c the one directly below it in the next row.
            const uint32_t a = static_cast<uint32_t>(r * (segs + 1) + s);
            const uint32_t c = a + static_cast<uint32_t>(segs + 1);
            // The pole rows would hold degenerate quads; keep only their real triangle.
            if (r != rings - 1) b.Tri(a, c + 1, c);
            if (r != 0) b.Tri(a, a + 1, c + 1);
        }
    // The sphere is centred, so a triangle faces out when its normal points along its centroid.
    for (size_t i = 0; i < b.m.indices.size(); i += 3) {
        auto& ix = b.m.indices;
        const Vec3 pa = b.m.vertices[ix[i]].position, pb = b.m.vertices[ix[i + 1]].position,
                   pc = b.m.vertices[ix[i + 2]].position;
        if (glm::dot(glm::cross(pb - pa, pc - pa), pa + pb + pc) < 0) std::swap(ix[i + 1], ix[i + 2]);
    }
}

void Box(Builder& b) {
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            Vec3 n(0);
            n[axis] = static_cast<float>(sign);
            // The two axes lying in the face, in cyclic order: for x they are y and z. Corners
            // then wind towards the positive side, and FlatQuad flips the negative faces.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vec3 p[4];
            const float su[4] = {-h, h, h, -h}, sv[4] = {-h, -h, h, h};
            for (int k = 0; k < 4; ++k) {
                p[k] = n * h;
                p[k][u] = su[k];
                p[k][v] = sv[k];
            }
            b.FlatQuad(p[0], p[1], p[2], p[3], n);
        }
}

void Pyramid(Builder& b) {
    const Vec3 apex(0, 0.5f, 0);
    const Vec3 c[4] = {
        {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        const Vec3 a = c[i], d = c[(i + 1) % 4];
        // Choose the order whose face normal points away from the centre.
        const Vec3 n = glm::cross(d - a, apex - a);
        // For the first side, d - a is (1, 0, 0) and apex - a is (0.5, 1, 0.5), so n is (0, -0.5,
        // 1). Its dot with the edge midpoint (0, -0.5, -0.5) is -0.25, which means inward, so the
        // other order is used.
        if (glm::dot(n, (a + d) * 0.5f) > 0)
            b.FlatTri(a, d, apex);
        else
            b.FlatTri(a, apex, d);
    }
    b.FlatQuad(c[0], c[1], c[2], c[3], {0, -1, 0});
}

void RingTile(Builder& b, const MeshParams& p) {
    // Inner gives way first: inner 5 with outer 4 becomes about 3.99 to 4. The next line raises
    // outer only when it is too small itself, so outer 0 gives a disc of radius 0.01.
    const float inner = std::max(0.f, std::min(p.innerRadius, p.outerRadius - 0.01f));
    const float outer = std::max(p.outerRadius, inner + 0.01f);
    const float arc = std::clamp(p.arcDegrees, 0.1f, 360.f);
    const float t = std::max(p.thickness, 0.01f);
    // One segment per 4 degrees, rounded up: 30 degrees gives 8 and a full ring 90. Narrow arcs
    // still get 2.
    const int segs = std::max(2, static_cast<int>(std::ceil(arc / 4.f)));
    const float a0 = -arc * 0.5f * math::kDeg2Rad, a1 = arc * 0.5f * math::kDeg2Rad;
    b.Ring(inner, outer, 0, true, segs, a0, a1);
    b.Ring(inner, outer, -t, false, segs, a0, a1);
    b.Band(outer, -t, outer, 0, segs, a0, a1);
    // With inner at 0 the faces are discs that meet at the axis, so there is no inner wall to
    // build.
    if (inner > 0) b.Band(inner, -t, inner, 0, segs, a0, a1, true);
    if (arc < 360.f) {
        for (float a : {a0, a1}) {
            const Vec3 dir(std::sin(a), 0, std::cos(a));
            const Vec3 tangent(std::cos(a), 0, -std::sin(a));  // direction of growing angle
            // a0 is the negative end, where growing angle leads into the tile, so its cap faces
            // the other way. A full ring skips both caps because its ends meet.
            const Vec3 outward = a < 0 ? -tangent : tangent;
            b.FlatQuad(dir * inner, dir * outer, dir * outer - Vec3(0, t, 0), dir * inner - Vec3(0, t, 0),
                       outward);
        }
    }
}

void Cylinder(Builder& b) {
    const int segs = 36;
    // Wall and caps keep separate vertices at the same rim positions, so the normals differ there
    // and the edge stays sharp.
    b.Band(0.5f, -0.5f, 0.5f, 0.5f, segs, 0, 2 * kPi);
    b.Ring(0, 0.5f, 0.5f, true, segs, 0, 2 * kPi);
    b.Ring(0, 0.5f, -0.5f, false, segs, 0, 2 * kPi);
}

void Tube(Builder& b) {
    const int segs = 36;
    const float ro = 0.5f, ri = 0.4f;
    b.Band(ro, -0.5f, ro, 0.5f, segs, 0, 2 * kPi);
    b.Band(ri, -0.5f, ri, 0.5f, segs, 0, 2 * kPi, true);
    b.Ring(ri, ro, 0.5f, true, segs, 0, 2 * kPi);
    b.Ring(ri, ro, -0.5f, false, segs, 0, 2 * kPi);
}

void Coin(Builder& b, int segs) {
    // Built around +Y and then turned so the faces look along -Z and +Z.
    const float r = 0.5f, rInner = 0.38f, half = 0.06f, inset = 0.025f;
    b.Band(r, -half, r, half, segs, 0, 2 * kPi);
    for (int side = -1; side <= 1; side += 2) {
        const bool up = side > 0;
        // The sunken face lies at 0.035 and the rim at 0.06 from the middle, on either side.
        const float y = half * static_cast<float>(side), yIn = (half - inset) * static_cast<float>(side);
        b.Ring(rInner, r, y, up, segs, 0, 2 * kPi);  // raised rim
        // The rim's inner wall faces the axis; Band's own normal already does on the lower face.
        b.Band(rInner, yIn, rInner, y, segs, 0, 2 * kPi, up);
        b.Ring(0, rInner, yIn, up, segs, 0, 2 * kPi);  // sunken face
    }
    // Turn +Y into -Z: rotate -90 degrees about X (y -> -z, z -> y).
    for (auto& v : b.m.vertices) {
        // A pure rotation keeps the triangle winding valid. The upper rim at y = 0.06 lands at z =
        // -0.06, and normals must turn with the positions.
        v.position = Vec3(v.position.x, v.position.z, -v.position.y);
        v.normal = Vec3(v.normal.x, v.normal.z, -v.normal.y);
    }
}

void Spike(Builder& b) {
    const int segs = 24;
    // Flat-ish shading looks crisper on a spike: one band per facet.
    for (int i = 0; i < segs; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / segs,
                    a1 = 2 * kPi * static_cast<float>(i + 1) / segs;
        b.Band(0.5f, 0, 0.001f, 1, 1, a0, a1);
    }
    b.Ring(0, 0.5f, 0, false, segs, 0, 2 * kPi);
}

void Quad(Builder& b) {
    b.FlatQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
}

}  // namespace

namespace {
std::unordered_map<uint64_t, MeshData>& CustomMeshes() {
    // Created on first use, so registration works even during static initialisation.
    static std::unordered_map<uint64_t, MeshData> meshes;
    return meshes;
}
}  // namespace

uint64_t RegisterCustomMesh(uint64_t contentKey, MeshData data) {
    const uint64_t key = contentKey & 0x00FFFFFFFFFFFFFFull;  // what MeshParams::Key keeps
    // try_emplace leaves the map alone when the key exists, so the first mesh stored under a key
    // stays.
    CustomMeshes().try_emplace(key, std::move(data));
    return key;
}

MeshData BuildSweptTube(const std::vector<Vec3>& centres, float outerRadius, float innerRadius, int sides) {
    Builder b;
    const size_t n = centres.size();
    sides = std::max(3, sides);
    if (n < 2) return b.m;
    // Tangents by central differences; a normal carried along by the smallest turn at each ring.
    std::vector<Vec3> tangent(n), normal(n);
    for (size_t i = 0; i < n; ++i) {
        // Clamping the neighbours makes the end rings use a one-sided difference. Coincident
        // neighbours give no direction, so the previous tangent is reused.
        const Vec3 d = centres[std::min(i + 1, n - 1)] - centres[i > 0 ? i - 1 : 0];
        tangent[i] = glm::length(d) > 1e-6f ? glm::normalize(d) : (i > 0 ? tangent[i - 1] : Vec3(0, 0, 1));
    }
    // The seed must not run along the tangent or the cross product vanishes, so steep starts use X
    // instead of Y.
    const Vec3 seed = std::fabs(tangent[0].y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    normal[0] = glm::normalize(glm::cross(glm::cross(tangent[0], seed), tangent[0]));
    for (size_t i = 1; i < n; ++i) {
        // Removes the part of the last normal that lies along the new tangent, keeping the rest
        // perpendicular without adding twist. A right-angle turn can leave nothing, in which case
        // the old normal is kept.
        const Vec3 carried = normal[i - 1] - tangent[i] * glm::dot(normal[i - 1], tangent[i]);
        normal[i] = glm::length(carried) > 1e-6f ? glm::normalize(carried) : normal[i - 1];
    }
    auto radial = [&](size_t i, int j) {
        const float a = 2.f * kPi * static_cast<float>(j) / static_cast<float>(sides);
        const Vec3 binormal = glm::cross(tangent[i], normal[i]);
        return normal[i] * std::cos(a) + binormal * std::sin(a);
    };
    // Rings of vertices: outer wall, then inner wall (normals inwards).
    const uint32_t ring = static_cast<uint32_t>(sides + 1);
    for (int wall = 0; wall < 2; ++wall) {
        const float r = wall == 0 ? outerRadius : innerRadius;
        for (size_t i = 0; i < n; ++i)
            for (int j = 0; j <= sides; ++j) {
                const Vec3 dir = radial(i, j);
                b.Vertex(centres[i] + dir * r, wall == 0 ? dir : -dir,
                         {static_cast<float>(i) / static_cast<float>(n - 1), static_cast<float>(j) / sides});
            }
    }
    const uint32_t inner = static_cast<uint32_t>(n) * ring;
    for (int wall = 0; wall < 2; ++wall)
        for (size_t i = 0; i + 1 < n; ++i)
            for (int j = 0; j < sides; ++j) {
                // With 3 centres and 4 sides a ring has 5 vertices and the inner wall starts at
                // 15. Wall 1, i = 1, j = 2 gives a = 22 and the quad 22, 23, 28, 27.
                const uint32_t a =
                    (wall ? inner : 0) + static_cast<uint32_t>(i) * ring + static_cast<uint32_t>(j);
                const Vec3 out = radial(i, j) * (wall ? -1.f : 1.f);
                b.Quad(a, a + 1, a + ring + 1, a + ring, out);
            }
    // Flat rims joining the two walls at each end.
    for (int end = 0; end < 2; ++end) {
        const size_t i = end == 0 ? 0 : n - 1;
        const Vec3 facing = end == 0 ? -tangent[i] : tangent[i];
        for (int j = 0; j < sides; ++j) {
            const Vec3 o0 = centres[i] + radial(i, j) * outerRadius,
                       o1 = centres[i] + radial(i, j + 1) * outerRadius;
            const Vec3 i0 = centres[i] + radial(i, j) * innerRadius,
                       i1 = centres[i] + radial(i, j + 1) * innerRadius;
            b.FlatQuad(o0, o1, i1, i0, facing);
        }
    }
    // Bounds are set here because BuildMesh returns registered meshes as stored, without measuring
    // them.
    b.m.boundsMin = b.m.boundsMax = b.m.vertices[0].position;
    for (const auto& v : b.m.vertices) {
        b.m.boundsMin = glm::min(b.m.boundsMin, v.position);
        b.m.boundsMax = glm::max(b.m.boundsMax, v.position);
    }
    return b.m;
}

// Must name the same kinds for which BuildMesh reads its coarse flag.
bool HasCoarseDetail(MeshKind kind) { return kind == MeshKind::Sphere || kind == MeshKind::Coin; }

MeshData BuildMesh(const MeshParams& params, MeshDetail detail) {
    const bool coarse = detail == MeshDetail::Coarse;
    Builder b;
    switch (params.kind) {
        case MeshKind::Custom:
            // An unregistered key falls through to an empty mesh with zero bounds. The lookup uses
            // the key unmasked, so pass the value RegisterCustomMesh returned.
            if (auto it = CustomMeshes().find(params.customKey); it != CustomMeshes().end())
                return it->second;
            break;
        case MeshKind::Sphere:
            // Pole rows give one triangle per segment and the others two: 1368 triangles at full
            // detail and 360 at coarse.
            Sphere(b, coarse ? 10 : 20, coarse ? 20 : 36);
            break;
        case MeshKind::Box:
            Box(b);
            break;
        case MeshKind::Pyramid:
            Pyramid(b);
            break;
        case MeshKind::RingTile:
            RingTile(b, params);
            break;
        case MeshKind::Cylinder:
            Cylinder(b);
            break;
        case MeshKind::Tube:
            Tube(b);
            break;
        case MeshKind::Coin:
            Coin(b, coarse ? 20 : 40);
            break;
        case MeshKind::Spike:
            Spike(b);
            break;
        case MeshKind::Quad:
            Quad(b);
            break;
    }
    // An empty mesh has no first vertex to start from, so its bounds stay at zero.
    if (!b.m.vertices.empty()) {
        b.m.boundsMin = b.m.boundsMax = b.m.vertices[0].position;
        for (const auto& v : b.m.vertices) {
            b.m.boundsMin = glm::min(b.m.boundsMin, v.position);
            b.m.boundsMax = glm::max(b.m.boundsMax, v.position);
        }
    }
    return b.m;
}

}  // namespace platform
