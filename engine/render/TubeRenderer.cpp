/*
 * Builds a tube mesh in world space around a line of points. PrepareDraw refreshes the points from
 * the bones and calls Rebuild, which stops early if neither points nor settings changed. Otherwise
 * Rebuild turns the points into ring centres and places each ring's vertices with a frame carried
 * along the line. BuildFixed makes what does not depend on the points' positions, so a tube that
 * merely moves rewrites only vertices and normals.
 */
#include "engine/render/TubeRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

void TubeRenderer::SetPositions(const std::vector<Vector3>& points) { points_.assign(points.begin(), points.end()); }

// While the bone list is not empty it overwrites whatever SetPositions gave. Bones that no longer
// resolve are skipped, so the tube joins the remaining ones directly.
void TubeRenderer::PrepareDraw() {
    if (!bones.empty()) {
        points_.clear();
        for (const Ref<Transform>& b : bones)
            if (Transform* t = b.get()) points_.push_back(t->position());
    }
    Rebuild();
}

namespace {

// The point at u in 0..1 between p1 and p2 of a centripetal-free (uniform) Catmull-Rom span.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
    // At u = 0 the terms reduce to p1 and at u = 1 to p2, so the curve passes through the points
    // and neighbouring spans meet.
    const float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

}  // namespace

void TubeRenderer::Rebuild() {
    // Nothing moved and nothing was set: the mesh of the last build stands.
    if (builtOnce_ && points_ == builtPoints_ && settings() == built_) return;
    // A change in any setting counts, even in the widths, which BuildFixed does not use.
    const bool restyled = !builtOnce_ || !(settings() == built_);
    builtOnce_ = true;
    builtPoints_.assign(points_.begin(), points_.end());
    built_ = settings();

    auto& v = mesh_.editVertices();
    auto& n = mesh_.editNormals();
    // A tube needs two points. Resetting fixedRings_ makes the next real build call BuildFixed
    // again, since the triangles went with the cleared mesh.
    if (points_.size() < 2) {
        mesh_.Clear();
        fixedRings_ = 0;
        return;
    }
    // The public settings are clamped where they are used, so values out of range may stay in the
    // fields.
    const int per = std::clamp(ringsPerSegment, 1, 32);
    curve_.clear();
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        // The first and last spans have no outer neighbour, so the end point stands in for it.
        const Vector3 p0 = points_[i > 0 ? i - 1 : 0], p1 = points_[i], p2 = points_[i + 1],
                      p3 = points_[std::min(i + 2, points_.size() - 1)];
        for (int j = 0; j < per; ++j)
            curve_.push_back(per == 1 ? p1 : CatmullRom(p0, p1, p2, p3, static_cast<float>(j) / static_cast<float>(per)));
    }
    // Each span adds its start but not its end, so the last point closes the line: 3 points with 4
    // rings a segment give 2 * 4 + 1 = 9 rings.
    curve_.push_back(points_.back());

    const size_t count = curve_.size();
    const int k = std::clamp(sides, 3, 32);
    // The first vertex of a ring is repeated at its end, because the seam needs texture coordinate
    // 0 on one side and 1 on the other.
    const size_t ring = static_cast<size_t>(k) + 1;
    if (restyled || count != fixedRings_ || k != fixedSides_) BuildFixed(count, k);

    v.resize(count * ring);
    n.resize(count * ring);
    // A frame carried along the line (parallel transport), so the tube does not twist at bends.
    Vector3 dir0 = (curve_[1] - curve_[0]).normalized();
    if (dir0 == Vector3::zero()) dir0 = Vector3::forward();
    // Any vector across the line will do to start; up is avoided when the line is nearly vertical,
    // as the cross product would almost vanish.
    Vector3 side = Vector3::Cross(dir0, std::fabs(dir0.y) < 0.95f ? Vector3::up() : Vector3::right()).normalized();
    for (size_t i = 0; i < count; ++i) {
        // The direction runs from the previous centre to the next, which tilts a ring halfway into
        // a bend; the end rings use their one neighbour.
        Vector3 a = curve_[i > 0 ? i - 1 : 0], b = curve_[std::min(i + 1, count - 1)];
        Vector3 dir = (b - a).normalized();
        if (dir == Vector3::zero()) dir = dir0;
        // Flattening the previous ring's side onto this ring's plane carries the frame along. If
        // the line turns straight into that side nothing remains, and the fallbacks pick a new
        // one.
        side = Vector3::ProjectOnPlane(side, dir).normalized();
        if (side == Vector3::zero()) side = Vector3::Cross(dir, Vector3::up()).normalized();
        if (side == Vector3::zero()) side = Vector3::right();
        const Vector3 other = Vector3::Cross(dir, side);
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        // Widths are diameters, hence the half: a startWidth of 0.1 gives a first radius of 0.05.
        const float radius = Mathf::LerpUnclamped(startWidth, endWidth, t) * 0.5f;
        const Vector3 centre = curve_[i];
        Vector3* rv = v.data() + i * ring;
        Vector3* rn = n.data() + i * ring;
        for (size_t s = 0; s < ring; ++s) {
            const Vector3 nrm = side * around_[s].x + other * around_[s].y;
            rv[s] = centre + nrm * radius;
            rn[s] = nrm;
        }
    }
    mesh_.Apply();
}

// Expects at least two rings, which Rebuild ensures, as the fraction along the tube divides by
// count - 1. It also fills around_, so it must run before the rings are placed.
void TubeRenderer::BuildFixed(size_t count, int k) {
    fixedRings_ = count;
    fixedSides_ = k;
    auto& uv = mesh_.editUv();
    auto& col = mesh_.editColors();
    auto& tri = mesh_.editTriangles();
    uv.clear();
    col.clear();
    tri.clear();
    around_.clear();
    for (int s = 0; s <= k; ++s) {
        const float ang = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(k);
        around_.push_back({std::cos(ang), std::sin(ang)});
    }
    const float braidDepth = std::clamp(braid, 0.0f, 1.0f);
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        const Color c = Color::Lerp(startColor, endColor, t);
        for (int s = 0; s <= k; ++s) {
            const float ang = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(k);
            uv.push_back({static_cast<float>(s) / static_cast<float>(k), t});
            // Two strands winding opposite ways: where they cross, the leather folds darker.
            const float strandA = std::cos(ang * 2.0f + static_cast<float>(i) * 1.3f);
            const float strandB = std::cos(ang * 2.0f - static_cast<float>(i) * 1.3f);
            // Colour is full where either strand peaks and drops to 1 - braidDepth where both are
            // at their lowest. On ring 0 with a braid of 0.6, the factor is 1 at angle 0 and 0.4 a
            // quarter turn on.
            const float fold = 1.0f - braidDepth * (0.5f - 0.5f * std::max(strandA, strandB));
            col.push_back(Color{c.r * fold, c.g * fold, c.b * fold, c.a});
        }
    }
    const uint32_t ring = static_cast<uint32_t>(k + 1);
    for (uint32_t i = 0; i + 1 < count; ++i)
        for (uint32_t s = 0; s < static_cast<uint32_t>(k); ++s) {
            // a and b are neighbours on this ring, c and d the ones behind them on the next. The
            // repeated seam vertex makes b valid for the last side without wrapping round.
            uint32_t a = i * ring + s, b = a + 1, c = a + ring, d = c + 1;
            // Clockwise seen from outside.
            tri.insert(tri.end(), {a, b, c, b, d, c});
        }
}

}  // namespace Engine
