/*
 * Turns element-space quads into screen-space triangles, grouped into one mesh per run of equal
 * material. Begin starts a frame, SetElement fixes the matrix, clip and material for the quads
 * that follow, AddQuad places and cuts each one, and End applies the last mesh. The material is
 * compared only when a quad is really added, so an element that draws nothing does not break a
 * run.
 */
#include "engine/ui/UiMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"

namespace Engine {

UiMeshBuilder::UiMeshBuilder() = default;
UiMeshBuilder::~UiMeshBuilder() = default;

void UiMeshBuilder::Begin(const Material* uiMaterial, Vector2 solidUv) {
    batches_.clear();
    uiMaterial_ = uiMaterial;
    solidUv_ = solidUv;
    material_ = uiMaterial;
    quads_ = 0;
}

void UiMeshBuilder::SetElement(const Matrix4x4& m, const Rect* clip, const Material* material, float pixelsPerUnit) {
    matrix_ = m;
    hasClip_ = clip != nullptr;
    if (clip) clip_ = *clip;
    material_ = material ? material : uiMaterial_;
    // True for plain scaling, mirroring and half turns. A quarter turn has its weight in these two
    // entries, so it takes the path for turned quads.
    axisAligned_ = std::fabs(m.at(1, 0)) < 1e-6f && std::fabs(m.at(0, 1)) < 1e-6f;
    pixelScale_ = pixelsPerUnit;
}

Mesh& UiMeshBuilder::Current(const Material* material) {
    // Only the latest batch is compared: materials A, B, A give three batches, because merging the
    // two A runs would change what covers what.
    if (batches_.empty() || batches_.back().material != material) {
        // Before the push, while back() is still the run that is being closed.
        Finish();
        size_t index = batches_.size();
        if (index == pool_.size()) pool_.push_back(std::make_unique<Mesh>("UI batch"));
        Mesh& mesh = *pool_[index];
        mesh.editVertices().clear();
        mesh.editNormals().clear();
        mesh.editUv().clear();
        mesh.editColors().clear();
        mesh.editTriangles().clear();
        batches_.push_back({&mesh, material});
    }
    return *batches_.back().mesh;
}

void UiMeshBuilder::Finish() {
    if (!batches_.empty()) batches_.back().mesh->Apply();
}

void UiMeshBuilder::AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color, bool snap) {
    if (color.a <= 0.0f || max.x <= min.x || max.y <= min.y) return;
    Vector3 p[4] = {matrix_.MultiplyPoint3x4({min.x, min.y, 0}), matrix_.MultiplyPoint3x4({min.x, max.y, 0}),
                    matrix_.MultiplyPoint3x4({max.x, max.y, 0}), matrix_.MultiplyPoint3x4({max.x, min.y, 0})};
    Vector2 uv[4] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};
    if (axisAligned_) {
        // Corners 0 and 2 are opposite; a mirroring scale may have swapped them.
        Vector2 lo{std::min(p[0].x, p[2].x), std::min(p[0].y, p[2].y)};
        Vector2 hi{std::max(p[0].x, p[2].x), std::max(p[0].y, p[2].y)};
        // Each texture edge follows its corner: if mirroring puts p[0].x at 10 and p[2].x at 0,
        // the left edge at 0 gets uvMax.x.
        Vector2 uvLo{p[0].x <= p[2].x ? uvMin.x : uvMax.x, p[0].y <= p[2].y ? uvMin.y : uvMax.y};
        Vector2 uvHi{p[0].x <= p[2].x ? uvMax.x : uvMin.x, p[0].y <= p[2].y ? uvMax.y : uvMin.y};
        if (snap) {
            Vector2 size = hi - lo;
            // Only the bottom-left corner is rounded and the size is kept: 10.4 to 20.7 becomes 10
            // to 20.3.
            lo = {std::round(lo.x), std::round(lo.y)};
            hi = lo + size;
        }
        if (hasClip_) {
            Vector2 clo{std::max(lo.x, clip_.xMin()), std::max(lo.y, clip_.yMin())};
            Vector2 chi{std::min(hi.x, clip_.xMax()), std::min(hi.y, clip_.yMax())};
            if (chi.x <= clo.x || chi.y <= clo.y) return;
            auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
            Vector2 w = hi - lo;
            // The texture is cut in proportion: a quad from 0 to 100 clipped at 25 starts a
            // quarter of the way through its uv range. The test above has dropped empty overlaps,
            // so w is above zero on both axes.
            Vector2 nuvLo{lerp(uvLo.x, uvHi.x, (clo.x - lo.x) / w.x), lerp(uvLo.y, uvHi.y, (clo.y - lo.y) / w.y)};
            Vector2 nuvHi{lerp(uvLo.x, uvHi.x, (chi.x - lo.x) / w.x), lerp(uvLo.y, uvHi.y, (chi.y - lo.y) / w.y)};
            lo = clo;
            hi = chi;
            uvLo = nuvLo;
            uvHi = nuvHi;
        }
        p[0] = {lo.x, lo.y, 0};
        p[1] = {lo.x, hi.y, 0};
        p[2] = {hi.x, hi.y, 0};
        p[3] = {hi.x, lo.y, 0};
        uv[0] = uvLo;
        uv[1] = {uvLo.x, uvHi.y};
        uv[2] = uvHi;
        uv[3] = {uvHi.x, uvLo.y};
    } else if (hasClip_) {
        // Turned quads are not cut, only dropped when wholly outside.
        float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
        float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
        if (!clip_.Overlaps(Rect(x0, y0, x1 - x0, y1 - y0))) return;
    }
    Mesh& mesh = Current(material_);
    auto& v = mesh.editVertices();
    // Indices count from this quad's first vertex: the second quad of a mesh has base 4 and adds
    // 4, 5, 6 and 4, 6, 7.
    uint32_t base = static_cast<uint32_t>(v.size());
    for (int i = 0; i < 4; ++i) {
        v.push_back({p[i].x, p[i].y, 0});
        mesh.editUv().push_back(uv[i]);
        mesh.editColors().push_back(color);
    }
    auto& t = mesh.editTriangles();
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) t.push_back(base + i);
    ++quads_;
}

}  // namespace Engine
