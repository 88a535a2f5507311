#pragma once
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

// Draws a mesh (a cube until given another) at its object's placement. The mesh is shared and must outlive
// the renderer (primitive meshes live for the whole process); null draws nothing.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() { PlaceByTransform(); }
    explicit MeshRenderer(PrimitiveType primitive) : mesh_(&Mesh::Primitive(primitive)) { PlaceByTransform(); }

    const Mesh* mesh() const { return mesh_; }
    void SetMesh(const Mesh* mesh) { mesh_ = mesh; }
    void SetMesh(PrimitiveType primitive) { mesh_ = &Mesh::Primitive(primitive); }

    const Mesh* drawMesh() const override { return mesh_; }
    Matrix4x4 drawMatrix() const final { return Renderer::drawMatrix(); }
    bool canBatch() const override { return true; }

private:
    const Mesh* mesh_ = &Mesh::Primitive(PrimitiveType::Cube);
};

}  // namespace Engine
