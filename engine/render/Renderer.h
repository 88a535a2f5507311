#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Matrix4x4.h"

namespace Engine {

class Mesh;

// Base of everything that draws a mesh with materials. Each material draws the whole mesh, in list order.
// A renderer draws while its object is active and it is enabled.
class Renderer : public Behaviour {
public:
    ~Renderer() override;

    // The shared materials, as set in data or code; several renderers may draw with the same one. A renderer
    // without any draws with the engine's plain white lit material.
    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* material);
    const std::vector<Material*>& sharedMaterials() const { return shared_; }
    void SetSharedMaterials(std::vector<Material*> materials);

    // This renderer's own copy of its first material, made from the shared one on first use and then used in
    // its place (sharedMaterial() returns it too), so changing it changes no other renderer. It lives as long
    // as the renderer, or until a shared material is set in its place.
    Material& material();
    // Own copies of every material, made as material() makes the first.
    std::span<Material* const> materials();
    // Makes those copies now (at load), each with room for spareProperties more properties, but leaves the
    // shared materials in use: the first material() or materials() during play then takes them up without
    // allocating (an enemy greyed on its death, a decal's first fade).
    void PrepareOwnMaterials(int spareProperties = 4);

    // The materials as data set them (assets), own copies aside: what a copy of this renderer starts from.
    const std::vector<Material*>& baseMaterials() const { return base_; }
    // The main colour of what it draws (white without a material). Setting it gives the renderer its own
    // copy of the material with that colour; set before the renderer wakes (data), the copy is made then.
    Color color() const;
    void SetColor(Color c);

    // World-space box around what the renderer draws, as of the last drawn frame (or now, when it has not
    // been drawn yet).
    Bounds bounds() const;
    // Whether the bounds were inside the view of an enabled camera in the last drawn frame. Worked out in
    // headless runs too.
    bool isVisible() const;

    // Whether the renderer darkens others in the sun's shadow.
    bool castShadows = true;

    // Drawing internals: the geometry to draw now and where (null: nothing to draw). PrepareDraw runs once a
    // drawn frame before these are read, so renderers that rebuild geometry do it there.
    virtual void PrepareDraw() {}
    virtual const Mesh* drawMesh() const = 0;
    virtual Matrix4x4 drawMatrix() const;
    // What draws in place of a missing material.
    virtual const Material& fallbackMaterial() const;
    // Whether its draw may be merged into a static batch at a scene's load (a plain shared mesh at the
    // object's placement); it leaves the batch as soon as it changes.
    virtual bool canBatch() const { return false; }
    // In a static batch now.
    bool batched() const { return batch_ >= 0; }

    void OnEnable() final;
    void OnDisable() final;
    // Renderers do their work in the drawing phase (PrepareDraw), none in the frame's passes.
    void Update() final {}
    void LateUpdate() final {}
    void FixedUpdate() final {}

protected:
    Renderer() { SkipFramePasses(); }
    // For a kind drawn at its transform's placement (drawMatrix final, the base one): culling then reads the
    // transform's kept matrix and leaves a still renderer's bounds alone without working the matrix out.
    void PlaceByTransform() { placedByTransform_ = true; }

private:
    friend class RenderModule;
    friend class StaticBatcher;
    void EnsureOwn(size_t index);
    std::vector<Material*> base_, shared_;
    Color pendingColor_;
    bool colorPending_ = false;
    std::vector<std::unique_ptr<Material>> own_;
    // A prepared copy not yet taken up: the material it copies, at that material's version.
    struct Prepared {
        const Material* from = nullptr;
        uint64_t version = 0;
    };
    std::vector<Prepared> prepared_;
    std::vector<Material*> ownView_;
    Bounds worldBounds_;
    // What worldBounds_ was worked out from, so that a still renderer is not worked out again.
    Matrix4x4 boundsMatrix_;
    Bounds boundsLocal_;
    bool boundsKept_ = false;
    bool placedByTransform_ = false;
    // The transform's count of clearings of its kept matrix when boundsMatrix_ was read from it.
    uint32_t boundsClears_ = 0;
    // Culling's: the half diagonal of worldBounds_ (CullRadius), the cameras that saw it as of the views of
    // cullViews_, and the frustum plane to try first.
    float cullRadius_ = 0;
    uint64_t cullViews_ = 0;
    uint64_t cullMask_ = 0;
    uint8_t cullHint_ = 0;
    int64_t boundsFrame_ = -1;
    int64_t visibleFrame_ = -1;
    int32_t slot_ = -1;
    int32_t batch_ = -1, batchMember_ = -1;
};

}  // namespace Engine
