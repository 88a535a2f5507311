/*
 * Merges renderers that share a look and a ground cell into world-space meshes, and takes members
 * out again as they change. Build makes the batches and writes into each merged renderer its batch
 * and member index. Keep then compares a renderer with the snapshot taken at Build, and Leave
 * empties its slot on a mismatch. Leave does not touch the mesh, so Compact has to run after the
 * frame's Keep and Leave calls and before the batches are drawn. The indices held by renderers
 * stay valid because batches and members are not reordered or erased until the next Clear.
 */
#include "engine/render/StaticBatcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math/Bounds.h"
#include "engine/render/Frustum.h"
#include "engine/render/Renderer.h"

namespace Engine {

namespace {

// Scenery is merged by squares of the ground this wide, the first centred on the origin (where levels are),
// so that culling still leaves out far parts.
constexpr float kCellSize = 64.0f;

// Build and Keep both resolve the material here, so a renderer without a shared material is
// compared against the same fallback object it was merged with.
const Material& MaterialOf(const Renderer& r) {
    const Material* m = r.sharedMaterial();
    return m ? *m : r.fallbackMaterial();
}

// Bitwise and without tolerance: the smallest movement counts, and so do 0 and -0, which merely
// costs the renderer its place in the batch.
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

}  // namespace

StaticBatcher::StaticBatcher() = default;
StaticBatcher::~StaticBatcher() { Clear(); }

// Tests what a single renderer needs for merging; whether it finds partners is decided in Build. A
// renderer with no shared material passes the count test and is judged by its fallback.
bool StaticBatcher::Qualifies(const Renderer& r) {
    if (!r.canBatch() || r.sharedMaterials().size() > 1) return false;
    const Mesh* mesh = r.drawMesh();
    if (!mesh || mesh->triangles().empty()) return false;
    const Material& m = MaterialOf(r);
    // The queue limit lets Geometry (2000) through and keeps out Transparent (3000), whose
    // back-to-front order would be lost inside one merged mesh.
    if (!m.shader()->renderState().batching || m.renderQueue() > 2500) return false;
    // The colour is baked into the vertex colours: only a colour of the colour kind (or none) can be.
    for (const Material::Property& p : m.properties())
        if (p.id == Material::ColorId() && p.kind != MaterialPropertyKind::Color) return false;
    return true;
}

// Writes through the stored renderer pointers, so a renderer must have gone through Leave before
// it is destroyed. Slots of those that left are null and skipped.
void StaticBatcher::Clear() {
    for (auto& b : batches_)
        for (Member& m : b->members)
            if (m.renderer) m.renderer->batch_ = -1;
    batches_.clear();
}

// Works in two passes: the first sorts qualifying renderers into groups, the second bakes each
// group into one mesh. Meshes, materials and matrices are recorded as they are now, for Keep to
// compare with later.
void StaticBatcher::Build(std::span<Renderer* const> renderers) {
    Clear();
    for (Renderer* r : renderers) {
        r->batch_ = -1;
        if (!Qualifies(*r)) continue;
        Member m;
        m.renderer = r;
        m.mesh = r->drawMesh();
        m.meshVersion = m.mesh->version();
        m.material = &MaterialOf(*r);
        m.materialVersion = m.material->version();
        m.matrix = r->drawMatrix();
        m.castShadows = r->castShadows;
        const Vector3 centre = TransformBounds(m.mesh->bounds(), m.matrix).center;
        // Rounds to the nearest cell: x = 31 gives floor(0.98) = 0, x = 40 gives floor(1.125) = 1
        // and x = -40 gives floor(-0.125) = -1. Without floor the cast would round -0.125 to 0 and
        // widen the middle cell.
        const int cx = static_cast<int>(std::floor(centre.x / kCellSize + 0.5f));
        const int cz = static_cast<int>(std::floor(centre.z / kCellSize + 0.5f));
        auto it = std::find_if(batches_.begin(), batches_.end(), [&](const std::unique_ptr<Batch>& b) {
            return b->cellX == cx && b->cellZ == cz && b->members.front().material->SameExceptColor(*m.material);
        });
        if (it == batches_.end()) {
            auto b = std::make_unique<Batch>();
            b->cellX = cx;
            b->cellZ = cz;
            batches_.push_back(std::move(b));
            it = batches_.end() - 1;
        }
        (*it)->members.push_back(m);
    }
    // A renderer alone in its look and area gains nothing from a batch.
    std::erase_if(batches_, [](const std::unique_ptr<Batch>& b) { return b->members.size() < 2; });

    // Indices are handed out only now, since dropping the small batches and partitioning the
    // members both shift positions. Renderers of dropped batches keep -1.
    for (size_t bi = 0; bi < batches_.size(); ++bi) {
        Batch& b = *batches_[bi];
        // Casters go first so that their triangles form one run from index 0, which casterIndices
        // can describe with a single count.
        std::stable_partition(b.members.begin(), b.members.end(), [](const Member& m) { return m.castShadows; });
        std::vector<Vector3> vertices, normals;
        std::vector<Vector2> uv;
        std::vector<Color> colors;
        std::vector<uint32_t> triangles;
        for (size_t mi = 0; mi < b.members.size(); ++mi) {
            Member& m = b.members[mi];
            const Mesh& mesh = *m.mesh;
            // The inverse transpose keeps normals perpendicular to their surface when the scale
            // differs between axes.
            const Matrix4x4 normalMatrix = m.matrix.inverse().transpose();
            const Color tint = m.material->GetColor(Material::ColorId());
            // Each mesh counts its vertices from 0, so its triangles are shifted by what is
            // already there: after a 24-vertex mesh, index 0 of the next becomes 24.
            const uint32_t base = static_cast<uint32_t>(vertices.size());
            for (size_t i = 0; i < mesh.vertices().size(); ++i) {
                vertices.push_back(m.matrix.MultiplyPoint3x4(mesh.vertices()[i]));
                // Meshes may lack normals, texture coordinates or colours; the gaps are filled so
                // that all the streams stay as long as the vertices.
                normals.push_back(normalMatrix.MultiplyVector(i < mesh.normals().size() ? mesh.normals()[i] : Vector3::up()));
                uv.push_back(i < mesh.uv().size() ? mesh.uv()[i] : Vector2::zero());
                colors.push_back(tint * (i < mesh.colors().size() ? mesh.colors()[i] : Color::white()));
            }
            m.firstIndex = static_cast<uint32_t>(triangles.size());
            m.indexCount = static_cast<uint32_t>(mesh.triangles().size());
            if (m.castShadows) b.casterIndices += m.indexCount;
            for (uint32_t t : mesh.triangles()) triangles.push_back(base + t);
            m.renderer->batch_ = static_cast<int32_t>(bi);
            m.renderer->batchMember_ = static_cast<int32_t>(mi);
        }
        b.mesh = std::make_unique<Mesh>("Static batch");
        b.mesh->Set(std::move(vertices), std::move(normals), std::move(uv), std::move(triangles), std::move(colors));
        b.material = b.members.front().material->Clone();
        // The tint is already in the vertex colours, so leaving it in the cloned material would
        // multiply it in twice.
        b.material->SetColor(Color::white());
        b.live = static_cast<int>(b.members.size());
    }
}

// Compares versions as well as pointers, because a mesh or material can be edited in place. On
// false the renderer is out of its batch and has to be drawn by itself.
bool StaticBatcher::Keep(Renderer& r, const Mesh* mesh, const Matrix4x4& matrix) {
    if (r.batch_ < 0) return false;
    const Member& m = batches_[static_cast<size_t>(r.batch_)]->members[static_cast<size_t>(r.batchMember_)];
    const Material& material = MaterialOf(r);
    const bool same = mesh == m.mesh && mesh && mesh->version() == m.meshVersion &&
                      r.sharedMaterials().size() <= 1 && &material == m.material &&
                      material.version() == m.materialVersion && r.castShadows == m.castShadows &&
                      SameMatrix(matrix, m.matrix);
    if (!same) Leave(r);
    return same;
}

void StaticBatcher::Leave(Renderer& r) {
    if (r.batch_ < 0) return;
    Batch& b = *batches_[static_cast<size_t>(r.batch_)];
    // The slot is emptied and not erased, since erasing would shift the members behind it and
    // break their batchMember_.
    b.members[static_cast<size_t>(r.batchMember_)].renderer = nullptr;
    --b.live;
    b.changed = true;
    r.batch_ = -1;
    r.batchMember_ = -1;
}

// Closes the gaps in the index list only; the vertices of departed members stay in the mesh
// unused. With three members of 36 indices, losing the second moves the third from 72 to 36 and
// leaves 72 indices.
void StaticBatcher::Compact() {
    for (auto& bp : batches_) {
        Batch& b = *bp;
        if (!b.changed) continue;
        b.changed = false;
        // The members' ranges stay in order, so each moves down into place.
        std::vector<uint32_t>& t = b.mesh->editTriangles();
        uint32_t write = 0;
        b.casterIndices = 0;
        for (Member& m : b.members) {
            if (!m.renderer) {
                m.indexCount = 0;
                continue;
            }
            // Ranges only move towards the front, so a forward copy is correct even where source
            // and target overlap.
            if (m.firstIndex != write)
                std::copy(t.begin() + m.firstIndex, t.begin() + m.firstIndex + m.indexCount, t.begin() + write);
            m.firstIndex = write;
            write += m.indexCount;
            // Casters precede the other members, so the end of the last remaining caster is the
            // whole caster count.
            if (m.castShadows) b.casterIndices = write;
        }
        t.resize(write);
        b.mesh->Apply();
    }
}

int StaticBatcher::mergedRenderers() const {
    int n = 0;
    for (const auto& b : batches_) n += b->live;
    return n;
}

}  // namespace Engine
