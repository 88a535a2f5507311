#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Mesh.h"

namespace Engine {

class Renderer;

// Static scenery merged when a scene loads: the renderers that can be merged (plain meshes with one opaque
// material whose shader turns batching on) and whose materials differ at most by their main colour become
// one mesh per look and area of the ground, in world space, the colour baked into the vertex colours, drawn
// in one call and cast into the shadow map in one (the casters' triangles first, drawn alone there). Nothing says what is static, so every frame each merged
// renderer is checked: one that moved, changed mesh, material or its values, stopped casting shadows, was
// hidden or destroyed leaves its batch in that frame (its triangles are taken out, allocating nothing) and
// draws by itself until the next load. Engine internals of the render module; main thread only.
class StaticBatcher {
public:
    struct Member {
        Renderer* renderer = nullptr;  // null once it left
        const Mesh* mesh = nullptr;
        uint64_t meshVersion = 0;
        const Material* material = nullptr;
        uint64_t materialVersion = 0;
        Matrix4x4 matrix;
        bool castShadows = true;
        uint32_t firstIndex = 0, indexCount = 0;
    };
    struct Batch {
        std::unique_ptr<Mesh> mesh;
        std::unique_ptr<Material> material;  // the members' look with a white main colour
        // The shadow casters' triangles come first: the shadow map draws this many indices of the mesh.
        uint32_t casterIndices = 0;
        int cellX = 0, cellZ = 0;
        std::vector<Member> members;
        int live = 0;
        bool changed = false;  // members left this frame: the triangles are compacted in Compact
    };

    StaticBatcher();
    ~StaticBatcher();
    StaticBatcher(const StaticBatcher&) = delete;
    StaticBatcher& operator=(const StaticBatcher&) = delete;

    // Merges those of the renderers that qualify (every renderer leaves the batches it was in first).
    // Renderers alone in their look and area stay as they are.
    void Build(std::span<Renderer* const> renderers);
    // Every batch gone; their renderers draw by themselves.
    void Clear();
    // Whether the renderer, in a batch, still draws exactly as merged at this placement; when not, it
    // leaves its batch.
    bool Keep(Renderer& renderer, const Mesh* mesh, const Matrix4x4& matrix);
    // The renderer leaves its batch (hidden, destroyed, changed).
    void Leave(Renderer& renderer);
    // Takes the triangles of the members that left this frame out of their batches' meshes.
    void Compact();

    const std::vector<std::unique_ptr<Batch>>& batches() const { return batches_; }
    // Renderers merged now, over every batch.
    int mergedRenderers() const;

    // Whether a renderer's draw can be merged at all.
    static bool Qualifies(const Renderer& renderer);

private:
    std::vector<std::unique_ptr<Batch>> batches_;
};

}  // namespace Engine
