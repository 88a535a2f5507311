#include "engine/render/TubeRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

void TubeRenderer::SetPositions(const std::vector<Vector3>& points) { points_.assign(points.begin(), points.end()); }

void TubeRenderer::PrepareDraw() {
    if (!bones.empty()) {
        points_.clear();
        for (const Ref<Transform>& b : bones)
            if (Transform* t = b.get()) points_.push_back(t->position());
    }
    Rebuild();
}

void TubeRenderer::Rebuild() {
    auto& v = mesh_.editVertices();
    auto& n = mesh_.editNormals();
    auto& uv = mesh_.editUv();
    auto& col = mesh_.editColors();
    auto& tri = mesh_.editTriangles();
    v.clear();
    n.clear();
    uv.clear();
    col.clear();
    tri.clear();
    const size_t count = points_.size();
    if (count < 2) {
        mesh_.Apply();
        return;
    }
    const int k = std::clamp(sides, 3, 32);
    // A frame carried along the line (parallel transport), so the tube does not twist at bends.
    Vector3 dir0 = (points_[1] - points_[0]).normalized();
    if (dir0 == Vector3::zero()) dir0 = Vector3::forward();
    Vector3 side = Vector3::Cross(dir0, std::fabs(dir0.y) < 0.95f ? Vector3::up() : Vector3::right()).normalized();
    for (size_t i = 0; i < count; ++i) {
        Vector3 a = points_[i > 0 ? i - 1 : 0], b = points_[std::min(i + 1, count - 1)];
        Vector3 dir = (b - a).normalized();
        if (dir == Vector3::zero()) dir = dir0;
        side = Vector3::ProjectOnPlane(side, dir).normalized();
        if (side == Vector3::zero()) side = Vector3::Cross(dir, Vector3::up()).normalized();
        if (side == Vector3::zero()) side = Vector3::right();
        Vector3 other = Vector3::Cross(dir, side);
        float t = static_cast<float>(i) / static_cast<float>(count - 1);
        float radius = Mathf::LerpUnclamped(startWidth, endWidth, t) * 0.5f;
        Color c = Color::Lerp(startColor, endColor, t);
        for (int s = 0; s <= k; ++s) {
            float ang = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(k);
            Vector3 nrm = side * std::cos(ang) + other * std::sin(ang);
            v.push_back(points_[i] + nrm * radius);
            n.push_back(nrm);
            uv.push_back({static_cast<float>(s) / static_cast<float>(k), t});
            col.push_back(c);
        }
    }
    const uint32_t ring = static_cast<uint32_t>(k + 1);
    for (uint32_t i = 0; i + 1 < count; ++i)
        for (uint32_t s = 0; s < static_cast<uint32_t>(k); ++s) {
            uint32_t a = i * ring + s, b = a + 1, c = a + ring, d = c + 1;
            // Clockwise seen from outside.
            tri.insert(tri.end(), {a, b, c, b, d, c});
        }
    mesh_.Apply();
}

}  // namespace Engine
