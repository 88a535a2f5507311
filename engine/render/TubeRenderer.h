#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

// A round tube along a line of points that narrows from startWidth to endWidth (a whip along its bones, a
// rope, a trail). The points are the positions of `bones` when any are set, else those given by
// SetPositions, in world space. Rebuilt in a drawn frame when a point or a setting changed; the same number of
// points allocates nothing.
class TubeRenderer : public Renderer {
public:
    std::vector<Ref<Transform>> bones;
    // Diameters in scene units at the first and the last point.
    float startWidth = 0.1f;
    float endWidth = 0.02f;
    // Vertex colours from the first to the last point (multiplied by the material colour).
    Color startColor = Color::white();
    Color endColor = Color::white();
    // Sides around the tube, 3 to 32.
    int sides = 8;
    // Rings from one point to the next, 1 to 32: above 1 the tube follows a smooth curve through the points
    // (Catmull-Rom), so a bent chain of few points reads as one supple line.
    int ringsPerSegment = 1;
    // 0..1: how strongly the vertex colours darken in a braided pattern (diagonal strands around the tube).
    float braid = 0;

    // World positions, used while no bone is set.
    void SetPositions(const std::vector<Vector3>& points);
    const std::vector<Vector3>& positions() const { return points_; }
    const Mesh& mesh() const { return mesh_; }

    void PrepareDraw() override;
    const Mesh* drawMesh() const override { return &mesh_; }
    Matrix4x4 drawMatrix() const override { return Matrix4x4::identity(); }

private:
    // What the mesh was last built from: the same again leaves it as it is.
    struct Built {
        float startWidth, endWidth;
        Color startColor, endColor;
        int sides, ringsPerSegment;
        float braid;
        bool operator==(const Built&) const = default;
    };
    Built settings() const { return {startWidth, endWidth, startColor, endColor, sides, ringsPerSegment, braid}; }
    void Rebuild();
    // The parts that depend on the number of rings and sides and on the colours only.
    void BuildFixed(size_t count, int k);
    std::vector<Vector3> points_;
    std::vector<Vector3> builtPoints_;
    Built built_{};
    bool builtOnce_ = false;
    std::vector<Vector3> curve_;  // the rings' centres
    // Per side of a ring (sides + 1, the seam twice): the cosine and sine of its angle.
    std::vector<Vector2> around_;
    // The rings and sides the triangles, texture coordinates and colours were made for: they do not move
    // with the points.
    size_t fixedRings_ = 0;
    int fixedSides_ = 0;
    Mesh mesh_{"Tube"};
};

}  // namespace Engine
