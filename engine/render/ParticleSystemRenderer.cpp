#include "engine/render/ParticleSystemRenderer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"

namespace Engine {

ParticleSystemRenderer::ParticleSystemRenderer() { castShadows = false; }

Material& ParticleSystemRenderer::defaultParticleMaterial() {
    static Material* m = Material::Create(Shader::Find("Particles"), "Default-Particle");
    return *m;
}

void ParticleSystemRenderer::Awake() {
    system_ = GetComponent<ParticleSystem>();
    // The shared particle material (its shader read and parsed) is made with the first renderer, at load,
    // rather than at the first effect's first draw in play.
    defaultParticleMaterial();
    if (ParticleSystem* ps = system_.get()) Reserve(static_cast<size_t>(ps->PeakParticles()));
}

void ParticleSystemRenderer::Prepare() {
    if (ParticleSystem* ps = GetComponent<ParticleSystem>()) Reserve(static_cast<size_t>(ps->PeakParticles()));
}

// Room for that many quads, so that a play allocates nothing when it draws.
void ParticleSystemRenderer::Reserve(size_t particles) {
    mesh_.editVertices().reserve(particles * 4);
    mesh_.editNormals().reserve(particles * 4);
    mesh_.editUv().reserve(particles * 4);
    mesh_.editColors().reserve(particles * 4);
    mesh_.editTriangles().reserve(particles * 6);
}

void ParticleSystemRenderer::PrepareDraw() {
    if (!system_) system_ = GetComponent<ParticleSystem>();
    if (ParticleSystem* ps = system_.get(); ps && mesh_.editVertices().capacity() < ps->particles().size() * 4)
        Reserve(ps->particles().size());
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
    float largest = 0;
    if (ParticleSystem* ps = system_.get()) {
        static const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Particle& p : ps->particles()) {
            Vector3 centre = ps->WorldPosition(p);
            float half = ps->CurrentSize(p) * 0.5f;
            largest = std::max(largest, half);
            Color c = ps->CurrentColor(p);
            uint32_t base = static_cast<uint32_t>(v.size());
            for (const Vector2& k : corners) {
                v.push_back(centre);
                n.push_back({k.x * half, k.y * half, 0});
                uv.push_back({(k.x + 1) * 0.5f, (k.y + 1) * 0.5f});
                col.push_back(c);
            }
            tri.insert(tri.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
        }
    }
    mesh_.Apply();
    // The corners are pushed out in the shader; the box must hold them.
    Bounds b = mesh_.bounds();
    b.extents += Vector3::one() * largest;
    mesh_.SetBounds(b);
}

}  // namespace Engine
