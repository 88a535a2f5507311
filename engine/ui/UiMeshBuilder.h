#pragma once
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Matrix4x4.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Material;
class Mesh;

// Gathers the quads of one frame's UI into screen-space meshes (pixels from the bottom-left), one mesh per
// run of quads that share a material, in drawing order. Quads come in the current element's own units and
// are placed by its local-to-screen matrix and cut to its clip rectangle. The meshes are kept from frame to
// frame, so a steady UI allocates nothing. Engine internals.
class UiMeshBuilder {
public:
    UiMeshBuilder();
    ~UiMeshBuilder();

    // uiMaterial draws quads without a material of their own; solidUv is a texel of its texture that reads
    // as white.
    void Begin(const Material* uiMaterial, Vector2 solidUv);
    // Hands the last mesh to the device; batches() is complete from here on.
    void End() { Finish(); }
    // The element whose quads follow: local-to-screen, an optional screen clip rectangle, its own material
    // (nullptr: the UI material) and its canvas's pixels per unit (text is baked for that, not for the
    // element's own animated scale).
    void SetElement(const Matrix4x4& localToScreen, const Rect* clip, const Material* material, float pixelsPerUnit);
    float pixelScale() const { return pixelScale_; }

    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color, bool snapToPixels = false);
    void AddSolidQuad(Vector2 min, Vector2 max, Color color) { AddQuad(min, max, solidUv_, solidUv_, color); }

    struct Batch {
        Mesh* mesh;
        const Material* material;
    };
    // The meshes of the frame, in drawing order (valid until the next Begin).
    const std::vector<Batch>& batches() const { return batches_; }
    int quadCount() const { return quads_; }

private:
    Mesh& Current(const Material* material);
    void Finish();

    std::vector<std::unique_ptr<Mesh>> pool_;
    std::vector<Batch> batches_;
    const Material* uiMaterial_ = nullptr;
    const Material* material_ = nullptr;
    Vector2 solidUv_;
    Matrix4x4 matrix_;
    Rect clip_;
    bool hasClip_ = false;
    bool axisAligned_ = true;
    float pixelScale_ = 1.0f;
    int quads_ = 0;
};

}  // namespace Engine
