/*
 * Keeps three material lists in step: base_ as set from outside, shared_ as drawn, and own_ with
 * this renderer's private copies. EnsureOwn puts a copy in its source's place in shared_, while
 * base_ keeps the source; PrepareOwnMaterials clones ahead of time without that switch. A colour
 * set before waking waits in pendingColor_ until OnEnable, which applies it before registering
 * with RenderModule. Bounds and visibility answer from what the last drawn frame stored.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderModule.h"

namespace Engine {

Renderer::~Renderer() {
    if (slot_ >= 0) RenderModule::Unregister(*this);
}

Material* Renderer::sharedMaterial() const { return shared_.empty() ? nullptr : shared_[0]; }

void Renderer::SetSharedMaterial(Material* m) {
    if (shared_.empty()) {
        shared_.push_back(m);
        base_.push_back(m);
    } else {
        shared_[0] = base_[0] = m;
    }
    // Drops the old copy, prepared or in use, so that the next material() clones the new one.
    if (!own_.empty()) own_[0].reset();
}

void Renderer::SetSharedMaterials(std::vector<Material*> materials) {
    // Copied first, since the move below empties the argument.
    base_ = materials;
    shared_ = std::move(materials);
    own_.clear();
}

void Renderer::EnsureOwn(size_t i) {
    if (shared_.size() <= i) {
        shared_.resize(i + 1, nullptr);
        base_.resize(i + 1, nullptr);
    }
    if (own_.size() < shared_.size()) own_.resize(shared_.size());
    if (!own_[i] || shared_[i] != own_[i].get()) {
        const Material* source = shared_[i] ? shared_[i] : &fallbackMaterial();
        // A prepared copy is taken up only if its source is still the same material at the same
        // version. If the source has gone from version 3 to 4 since, the copy is stale and a new
        // clone replaces it.
        const bool preparedFresh = own_[i] && i < prepared_.size() && prepared_[i].from == source &&
                                   prepared_[i].version == source->version();
        if (!preparedFresh) own_[i] = source->Clone();
        if (i < prepared_.size()) prepared_[i] = {};
        shared_[i] = own_[i].get();
    }
    if (i == 0 && colorPending_) {
        colorPending_ = false;
        own_[0]->SetColor(pendingColor_);
    }
}

void Renderer::PrepareOwnMaterials(int spareProperties) {
    const size_t count = std::max<size_t>(shared_.size(), 1);
    if (own_.size() < count) own_.resize(count);
    if (prepared_.size() < count) prepared_.resize(count);
    ownView_.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const Material* source = i < shared_.size() && shared_[i] ? shared_[i] : &fallbackMaterial();
        // Already drawing with its own copy: cloning again would destroy the material shared_[i]
        // points to, so it only gains room.
        if (own_[i] && i < shared_.size() && shared_[i] == own_[i].get()) {
            own_[i]->ReserveProperties(static_cast<size_t>(std::max(0, spareProperties)));
            continue;
        }
        own_[i] = source->Clone();
        own_[i]->ReserveProperties(static_cast<size_t>(std::max(0, spareProperties)));
        prepared_[i] = {source, source->version()};
    }
}

Color Renderer::color() const {
    if (colorPending_) return pendingColor_;
    const Material* m = sharedMaterial();
    return m ? m->color() : Color::white();
}

void Renderer::SetColor(Color c) {
    pendingColor_ = c;
    colorPending_ = true;
    if (awoken()) EnsureOwn(0);
}

Material& Renderer::material() {
    EnsureOwn(0);
    return *shared_[0];
}

std::span<Material* const> Renderer::materials() {
    // An empty list still yields one entry, a copy of the fallback material.
    if (shared_.empty()) EnsureOwn(0);
    for (size_t i = 0; i < shared_.size(); ++i) EnsureOwn(i);
    ownView_.assign(shared_.begin(), shared_.end());
    return ownView_;
}

const Material& Renderer::fallbackMaterial() const { return RenderModule::defaultMaterial(); }

Matrix4x4 Renderer::drawMatrix() const { return Matrix4x4::LocalToWorld(transform()); }

Bounds Renderer::bounds() const {
    // Both frame numbers are -1 before anything is drawn, so the >= 0 test keeps an unset box from
    // passing as current.
    if (boundsFrame_ >= 0 && boundsFrame_ == RenderModule::lastDrawnFrame()) return worldBounds_;
    const Mesh* mesh = drawMesh();
    if (!mesh) return Bounds(transform().position(), Vector3::zero());
    return TransformBounds(mesh->bounds(), drawMatrix());
}

bool Renderer::isVisible() const {
    return visibleFrame_ >= 0 && visibleFrame_ == RenderModule::lastDrawnFrame();
}

void Renderer::OnEnable() {
    if (colorPending_) EnsureOwn(0);
    RenderModule::Register(*this);
}
void Renderer::OnDisable() { RenderModule::Unregister(*this); }

}  // namespace Engine
