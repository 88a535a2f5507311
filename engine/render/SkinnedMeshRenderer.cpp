/*
 * Places a skinned mesh at its root bone, falling back to Renderer's own placement.
 */
#include "engine/render/SkinnedMeshRenderer.h"

namespace Engine {

Matrix4x4 SkinnedMeshRenderer::drawMatrix() const {
    if (Transform* root = rootBone.get()) return Matrix4x4::LocalToWorld(*root);
    return Renderer::drawMatrix();
}

}  // namespace Engine
