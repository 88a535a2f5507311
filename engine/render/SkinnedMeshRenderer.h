#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

// A mesh (a cube until given another) that moves with a character's bones. Over the primitive meshes every bone carries the mesh rigidly:
// it draws at its root bone (or at its own object while it has none), and its bounds follow that bone.
class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer() = default;
    explicit SkinnedMeshRenderer(PrimitiveType primitive) : mesh_(&Mesh::Primitive(primitive)) {}

    const Mesh* sharedMesh() const { return mesh_; }
    void SetSharedMesh(const Mesh* mesh) { mesh_ = mesh; }
    void SetSharedMesh(PrimitiveType primitive) { mesh_ = &Mesh::Primitive(primitive); }

    Ref<Transform> rootBone;
    std::vector<Ref<Transform>> bones;

    const Mesh* drawMesh() const override { return mesh_; }
    Matrix4x4 drawMatrix() const override;

private:
    const Mesh* mesh_ = &Mesh::Primitive(PrimitiveType::Cube);
};

}  // namespace Engine
