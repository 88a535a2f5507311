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
// SetPositions, in world space. Rebuilt every drawn frame; the same number of points allocates nothing.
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
    void Rebuild();
    std::vector<Vector3> points_;
    std::vector<Vector3> curve_;  // the rings' centres
    Mesh mesh_{"Tube"};
};

}  // namespace Engine
