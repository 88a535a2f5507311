#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/GpuResource.h"

namespace Engine {

// The shapes every build has, one unit across (the plane ten units), centred on the origin.
enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

// Triangles with a position, normal, texture coordinate and colour per vertex (colours default to white). Triangles wind clockwise seen from
// their front (left-handed space), three indices each.
class Mesh : public GpuResource {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}

    // The shared primitive meshes, built on first use; they live for the whole process.
    static const Mesh& Primitive(PrimitiveType type);
    static const char* PrimitiveName(PrimitiveType type);
    // "Cube", "Sphere", ... to its type; false for an unknown name.
    static bool PrimitiveFromName(const std::string& name, PrimitiveType& out);

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<uint32_t>& triangles() const { return triangles_; }
    // Local bounds of the vertices, kept up to date by every change.
    const Bounds& bounds() const { return bounds_; }

    // Replace the geometry. normals, uv and colors are either empty or one per vertex.
    void Set(std::vector<Vector3> vertices, std::vector<Vector3> normals, std::vector<Vector2> uv,
             std::vector<uint32_t> triangles, std::vector<Color> colors = {});
    // Editable buffers for geometry rebuilt every frame: fill them, then call Apply. Their capacity stays,
    // so rebuilding the same amount of geometry allocates nothing.
    std::vector<Vector3>& editVertices() { return vertices_; }
    std::vector<Vector3>& editNormals() { return normals_; }
    std::vector<Vector2>& editUv() { return uv_; }
    std::vector<Color>& editColors() { return colors_; }
    std::vector<uint32_t>& editTriangles() { return triangles_; }
    // Recomputes the bounds and tells the device to upload again.
    void Apply();
    // Replaces the bounds until the next Apply (geometry that shaders move, such as particle corners).
    void SetBounds(const Bounds& b) { bounds_ = b; }
    void Clear();

private:
    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<uint32_t> triangles_;
    Bounds bounds_;
};

}  // namespace Engine
