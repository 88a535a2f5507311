/*
 * Stores placement relative to the parent and works out world values on demand by recursing up the
 * parent chain; world setters convert back to local values. Placement setters end in Changed,
 * which drops the world caches from here down. Child order is edited here, while the order of
 * roots and the work of reparenting go through SceneObject.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/SceneObject.h"

namespace Engine {

// An axis with a zero divisor gives 0 instead of infinity or NaN: (6, 5, 4) by (2, 0, 4) is (3, 0,
// 1).
static Vector3 SafeDivide(Vector3 a, Vector3 b) {
    auto d = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

Transform::~Transform() = default;

void Transform::Changed() {
    // Counted before the early return, because placements kept elsewhere go by this count even
    // when no cache here is filled.
    ++changeCount_;
    // A cache is only ever filled below a filled one, so where both are clear everything below is clear too.
    if (!matrixCache_.valid && !poseCache_.valid) return;
    if (matrixCache_.valid) ++matrixCache_.clears;
    matrixCache_.valid = poseCache_.valid = false;
    for (Transform* c : children_) c->Changed();
}

void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Needs this transform to be in its parent's list, since erasing end() is undefined; parent_
    // and children_ must change together.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
    Changed();
    SceneObject::NoteStructureChange();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // A cycle would keep root() and the world getters from ever ending. Asserts vanish under
    // NDEBUG, so callers must keep to both conditions themselves.
    assert(newParent != this && "SetParent: a transform cannot be its own parent");
    assert((!newParent || !newParent->IsChildOf(*this)) && "SetParent: the new parent is a descendant");
    if (newParent == parent_) return;
    // Read before ChangeParent, as afterwards the same local values would resolve through the new
    // parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    sceneObject().ChangeParent(newParent);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 2 under a parent scale of 4 becomes a local 0.5. An axis the parent
        // scales to 0 gets a local 0.
        localScale_ = parent_ ? SafeDivide(worldScale, parent_->lossyScale()) : worldScale;
        Changed();
    }
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& s = parent_->children_;
        return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
    }
    return sceneObject().RootIndex();
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        sceneObject().SetRootIndex(index);
        return;
    }
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, so the index counts among the remaining siblings: in A B C D,
    // moving A to 2 gives B C A D.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    SceneObject::NoteStructureChange();
}

// For a child, the clamp in SetSiblingIndex turns this large index into the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// An empty path gives this transform. Each part takes the first child of that name without
// backtracking: "A/B" fails if the first A has no B, even if a second A has one.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->name() == part) { next = c; break; }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

void Transform::Walk(const std::function<void(Transform&)>& visit) {
    visit(*this);
    // Goes by index and rereads the size, so children that visit appends are walked too and a
    // growing vector does not break the loop.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(visit);
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Changed();
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world).normalized();
    Changed();
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::Rotate(Vector3 eulers, Space space) {
    Quaternion delta = Quaternion::Euler(eulers);
    // A turn multiplied on the right is about the transform's own axes, one on the left about the
    // world's.
    if (space == Space::Self) {
        localRotation_ = (localRotation_ * delta).normalized();
        Changed();
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    Quaternion delta = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        localRotation_ = (localRotation_ * delta).normalized();
        Changed();
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::Translate(Vector3 delta, Space space) {
    // TransformDirection only rotates, so scale does not stretch a Self move.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - position();
    // Within about 1e-6 units there is no usable direction, so the rotation stays as it was.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale, then rotation, then translation: with scale 2, position (1, 0, 0) and no rotation,
    // (3, 0, 0) becomes (7, 0, 0).
    Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::TransformVector(Vector3 v) const {
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Undoes TransformPoint in reverse, outermost ancestor first. An axis scaled to 0 comes back
    // as 0, as its original value is lost.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return SafeDivide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return SafeDivide(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

}  // namespace Engine
