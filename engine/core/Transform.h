#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

namespace Engine {

enum class Space { Self, World };

// Placement of a scene object: local position, rotation and scale relative to the parent, and the
// hierarchy (children in sibling order, which is also drawing and walking order).
class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world placement; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_[static_cast<size_t>(index)]; }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;
    // A descendant by a "/"-separated path of names, or nullptr.
    Transform* Find(std::string_view path) const;
    // This transform and all its descendants, depth first, parents before children, in sibling order.
    void Walk(const std::function<void(Transform&)>& visit);

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Changed();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        Changed();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Changed();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) {
        localRotation_ = Quaternion::Euler(e);
        Changed();
    }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }
    // The world scale as a vector; inexact under rotated, non-uniformly scaled parents.
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    // Adds a turn of Euler angles (degrees) about this transform's own axes or the world's.
    void Rotate(Vector3 eulers, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void Translate(Vector3 delta, Space space = Space::Self);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    // Local to world for points (position, rotation, scale), directions (rotation) and vectors (rotation, scale).
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 InverseTransformVector(Vector3 v) const;

    // World placements that other modules work out from the hierarchy (a world matrix, a physics pose) and
    // keep here: valid until this transform, one above it or the hierarchy between them changes. The reader
    // fills the values and sets valid; a change clears valid here and below.
    struct WorldCache {
        float values[16];
        bool valid = false;
        // Counts the times valid went from true to false: valid with the same count, the values are those
        // read then.
        uint32_t clears = 0;
    };
    WorldCache& matrixCache() const { return matrixCache_; }
    WorldCache& poseCache() const { return poseCache_; }
    // Grows with every change of any transform's placement or parent: world placements kept elsewhere
    // (a physics world's) still hold while it stays the same.
    static uint64_t changeCount() { return changeCount_; }

private:
    friend class SceneObject;
    void Detach();
    // Clears the world caches of this transform and of every one below it.
    void Changed();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    mutable WorldCache matrixCache_;
    mutable WorldCache poseCache_;
    static inline uint64_t changeCount_ = 0;
};

}  // namespace Engine
