/*
 * Generates the primitive shapes and maintains the geometry and bounds of meshes. A shape function
 * adds vertices and triangles to a Builder, which settles the winding and moves its arrays into a
 * new Mesh through Set. Primitive runs this once per type and then hands out the same mesh. Set
 * and Clear both end in Apply, which recomputes the bounds and marks the mesh changed; code that
 * writes through the edit buffers has to call Apply itself.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {

// Collects geometry and winds every triangle so that its front faces the way its vertex normals point,
// which keeps the winding rule in one place.
struct Builder {
    // The three vertex arrays run in parallel and grow only through Add; t holds indices into
    // them, three per triangle.
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> t;

    uint32_t Add(Vector3 p, Vector3 normal, Vector2 tex) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(tex);
        return static_cast<uint32_t>(v.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        // The cross product points to the side from which the corners run clockwise in left-handed
        // space, and its length is twice the triangle's area.
        Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        // A tolerance rather than a test for zero, because the sine of a rounded PI need not be
        // exactly 0 at the lower pole.
        if (face.sqrMagnitude() < 1e-14f) return;  // degenerate (a pole)
        // Swapping two corners reverses the winding. All three normals are summed so that the test
        // follows the average direction on curved surfaces.
        if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        t.insert(t.end(), {a, b, c});
    }
    // The corners must follow the outline, in either direction. Where two neighbouring corners
    // meet at a pole, one half is dropped by Tri and the other closes the surface.
    void QuadIdx(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // Moves the arrays out, so a builder makes one mesh.
    std::unique_ptr<Mesh> Make(const char* name) {
        auto m = std::make_unique<Mesh>(name);
        m->Set(std::move(v), std::move(n), std::move(uv), std::move(t));
        return m;
    }
};

void Box(Builder& b) {
    const std::array<Vector3, 6> normals = {Vector3::right(), Vector3::left(), Vector3::up(),
                                            Vector3::down(), Vector3::forward(), Vector3::back()};
    for (Vector3 nrm : normals) {
        // Two axes across the face.
        Vector3 u = std::fabs(nrm.y) > 0.5f ? Vector3::right() : Vector3::up();
        // u is chosen across the normal; a parallel one would make this product zero and flatten
        // the face. Each face adds four vertices of its own, 24 in all, so that edges stay sharp
        // and each face spans the full texture.
        Vector3 w = Vector3::Cross(nrm, u);
        Vector3 c = nrm * 0.5f;
        uint32_t i0 = b.Add(c - u * 0.5f - w * 0.5f, nrm, {0, 0});
        uint32_t i1 = b.Add(c + u * 0.5f - w * 0.5f, nrm, {1, 0});
        uint32_t i2 = b.Add(c + u * 0.5f + w * 0.5f, nrm, {1, 1});
        uint32_t i3 = b.Add(c - u * 0.5f + w * 0.5f, nrm, {0, 1});
        b.QuadIdx(i0, i1, i2, i3);
    }
}

// A sphere of radius 0.5 whose upper half is raised and lower half lowered by halfGap (a capsule when > 0).
// Segments a multiple of 4 and rings even put the widest points on the axes, so the bounds are exact.
void RoundBody(Builder& b, float halfGap, int segments, int rings) {
    std::vector<uint32_t> prev, cur;
    for (int i = 0; i <= rings; ++i) {
        // With a gap the equator ring is laid twice, once for each half.
        for (int pass = 0; pass < ((halfGap > 0 && i == rings / 2) ? 2 : 1); ++pass) {
            // Runs from 0 at the top pole to PI at the bottom. With 12 rings, i = 6 is the
            // equator, where r is 1.
            float theta = Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);
            float y = std::cos(theta), r = std::sin(theta);
            // On the doubled equator the first pass closes the upper half and the second opens the
            // lower one. The quads joining these two rings form the straight wall of the capsule.
            bool upper = (halfGap > 0 && i == rings / 2) ? pass == 0 : (2 * i < rings);
            float offset = halfGap > 0 ? (upper ? halfGap : -halfGap) : 0.0f;
            cur.clear();
            // One vertex more than there are segments: the last repeats the first position but has
            // u = 1, so the texture does not run backwards across the seam.
            for (int j = 0; j <= segments; ++j) {
                float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
                Vector3 nrm(r * std::cos(phi), y, r * std::sin(phi));
                // The full height, which scales v to 0 at the bottom and 1 at the top. A halfGap
                // of 0.5 gives 2, so p.y from -1 to 1 becomes 0 to 1.
                float total = 1.0f + 2.0f * halfGap;
                Vector3 p = nrm * 0.5f + Vector3(0, offset, 0);
                cur.push_back(b.Add(p, nrm, {static_cast<float>(j) / segments, (p.y + total * 0.5f) / total}));
            }
            if (!prev.empty())
                for (int j = 0; j < segments; ++j) b.QuadIdx(prev[j], prev[j + 1], cur[j + 1], cur[j]);
            prev = cur;
        }
    }
}

// Radius 0.5 and height 2. Wall and caps have separate rim vertices, since the wall's normals
// point outwards and the caps' point along y.
void Cylinder(Builder& b, int segments) {
    std::vector<uint32_t> top, bottom;
    for (int j = 0; j <= segments; ++j) {
        float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
        Vector3 nrm(std::cos(phi), 0, std::sin(phi));
        float u = static_cast<float>(j) / segments;
        top.push_back(b.Add(nrm * 0.5f + Vector3(0, 1, 0), nrm, {u, 1}));
        bottom.push_back(b.Add(nrm * 0.5f + Vector3(0, -1, 0), nrm, {u, 0}));
    }
    for (int j = 0; j < segments; ++j) b.QuadIdx(bottom[j], bottom[j + 1], top[j + 1], top[j]);
    for (float side : {1.0f, -1.0f}) {
        Vector3 nrm(0, side, 0);
        uint32_t centre = b.Add({0, side, 0}, nrm, {0.5f, 0.5f});
        std::vector<uint32_t> ring;
        for (int j = 0; j <= segments; ++j) {
            float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            float c = std::cos(phi), s = std::sin(phi);
            ring.push_back(b.Add({c * 0.5f, side, s * 0.5f}, nrm, {0.5f + c * 0.5f, 0.5f + s * 0.5f}));
        }
        // Both fans go round in the same direction, which faces down, so Tri turns the triangles
        // of the top cap.
        for (int j = 0; j < segments; ++j) b.Tri(centre, ring[j], ring[j + 1]);
    }
}

// A grid in the xz plane facing up, size across, cells per side.
void Grid(Builder& b, float size, int cells) {
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j) {
            float u = static_cast<float>(j) / cells, w = static_cast<float>(i) / cells;
            b.Add({(u - 0.5f) * size, 0, (w - 0.5f) * size}, Vector3::up(), {u, w});
        }
    // Matches the order in which the loops above added the vertices, with cells + 1 per row: for
    // 10 cells, at(1, 0) is 11. It counts from 0, so the builder must be empty when the grid
    // starts.
    auto at = [cells](int i, int j) { return static_cast<uint32_t>(i * (cells + 1) + j); };
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) b.QuadIdx(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
}

void QuadShape(Builder& b) {
    // Faces -z, towards a camera that looks along +z.
    Vector3 nrm = Vector3::back();
    uint32_t i0 = b.Add({-0.5f, -0.5f, 0}, nrm, {0, 0});
    uint32_t i1 = b.Add({0.5f, -0.5f, 0}, nrm, {1, 0});
    uint32_t i2 = b.Add({0.5f, 0.5f, 0}, nrm, {1, 1});
    uint32_t i3 = b.Add({-0.5f, 0.5f, 0}, nrm, {0, 1});
    b.QuadIdx(i0, i1, i2, i3);
}

std::unique_ptr<Mesh> Build(PrimitiveType type) {
    Builder b;
    switch (type) {
        case PrimitiveType::Cube: Box(b); break;
        // 20 segments and 12 rings meet RoundBody's condition for exact bounds.
        case PrimitiveType::Sphere: RoundBody(b, 0.0f, 20, 12); break;
        case PrimitiveType::Capsule: RoundBody(b, 0.5f, 20, 12); break;
        case PrimitiveType::Cylinder: Cylinder(b, 20); break;
        case PrimitiveType::Plane: Grid(b, 10.0f, 10); break;
        case PrimitiveType::Quad: QuadShape(b); break;
    }
    return b.Make(Mesh::PrimitiveName(type));
}

// In the order of PrimitiveType, because names are looked up by enum value and an index found here
// is cast back to the enum. A new type needs an entry here and a slot in Primitive.
constexpr std::array<const char*, 6> kNames = {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};

}  // namespace

const char* Mesh::PrimitiveName(PrimitiveType type) { return kNames[static_cast<size_t>(type)]; }

// The match is exact, including case; on failure out keeps its value.
bool Mesh::PrimitiveFromName(const std::string& name, PrimitiveType& out) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) {
            out = static_cast<PrimitiveType>(i);
            return true;
        }
    return false;
}

const Mesh& Mesh::Primitive(PrimitiveType type) {
    static std::array<std::unique_ptr<Mesh>, 6> meshes;
    auto& slot = meshes[static_cast<size_t>(type)];
    // A filled slot is never replaced, so references handed out earlier stay valid.
    if (!slot) slot = Build(type);
    return *slot;
}

// The arguments are taken by value, so callers can move their arrays in. Leaving out colors drops
// the ones the mesh had.
void Mesh::Set(std::vector<Vector3> v, std::vector<Vector3> n, std::vector<Vector2> uv, std::vector<uint32_t> t,
               std::vector<Color> colors) {
    vertices_ = std::move(v);
    colors_ = std::move(colors);
    normals_ = std::move(n);
    uv_ = std::move(uv);
    triangles_ = std::move(t);
    Apply();
}

void Mesh::Apply() {
    if (vertices_.empty()) {
        // Without this case an empty mesh would keep the infinite starting values, with its
        // minimum above its maximum.
        bounds_ = Bounds();
    } else {
        // Plain comparisons, which the compiler keeps in registers (fmin and fmax are calls, one a vertex and
        // axis, in geometry rebuilt every frame); a NaN coordinate is left out, as fmin and fmax leave it.
        constexpr float inf = std::numeric_limits<float>::infinity();
        float lx = inf, ly = inf, lz = inf, hx = -inf, hy = -inf, hz = -inf;
        for (const Vector3& p : vertices_) {
            lx = p.x < lx ? p.x : lx;
            ly = p.y < ly ? p.y : ly;
            lz = p.z < lz ? p.z : lz;
            hx = p.x > hx ? p.x : hx;
            hy = p.y > hy ? p.y : hy;
            hz = p.z > hz ? p.z : hz;
        }
        // Overwrites bounds given through SetBounds, so those have to be set after Apply.
        bounds_.SetMinMax({lx, ly, lz}, {hx, hy, hz});
    }
    // Reached for an empty mesh too, so clearing also counts as a change.
    MarkChanged();
}

// Emptying the vectors keeps their capacity for the next fill.
void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    Apply();
}

}  // namespace Engine
