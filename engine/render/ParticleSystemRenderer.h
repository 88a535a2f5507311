#pragma once
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

class ParticleSystem;

// Draws the particles of the ParticleSystem on the same object as camera-facing quads, each the particle's
// size across and tinted by its colour. Without a material of its own it draws with the particles shader.
// Rebuilt every drawn frame; the same number of particles allocates nothing.
class ParticleSystemRenderer : public Renderer {
public:
    ParticleSystemRenderer();

    void Awake() override;
    // Room for the system's peak, as Awake makes it; at load, for a renderer that wakes only in play.
    void Prepare();
    void PrepareDraw() override;
    const Mesh* drawMesh() const override { return &mesh_; }
    Matrix4x4 drawMatrix() const override { return Matrix4x4::identity(); }
    const Material& fallbackMaterial() const override { return defaultParticleMaterial(); }
    const Mesh& mesh() const { return mesh_; }

    // The shared material of particles: the particles shader, white.
    static Material& defaultParticleMaterial();

private:
    void Reserve(size_t particles);
    Ref<ParticleSystem> system_;
    Mesh mesh_{"Particles"};
};

}  // namespace Engine
