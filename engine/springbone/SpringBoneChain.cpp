/*
 * Simulates the bones below a root as particles tied to their parents and shows the result by
 * rotating the bones. UpdateChain first takes back the rotations it wrote before, measures the
 * rest pose, then runs fixed steps or just carries the particles along, and finally writes the new
 * pose. Particles are linked by index and stored parents first; the loops depend on that order
 * because they use a parent's finished values for its children.
 */
#include "engine/springbone/SpringBoneChain.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/springbone/SpringBoneModule.h"

namespace Engine {

namespace {
// More steps than this in one frame are dropped: a long frame slows the chain instead of stalling the game.
constexpr int MaxStepsPerFrame = 3;
}  // namespace

Transform* SpringBoneChain::RootTransform() const {
    if (Transform* r = root.get()) return r;
    return attached() ? &transform() : nullptr;
}

void SpringBoneChain::OnEnable() {
    SpringBoneModule::Register(*this);
    // The reset waits for the next UpdateChain, so particles start from the pose the bones have
    // then and not from positions left from before the chain was disabled.
    resetPending_ = true;
}

void SpringBoneChain::OnDisable() { SpringBoneModule::Unregister(*this); }

void SpringBoneChain::Rebuild() {
    particles_.clear();
    // Set before the calls below, because UpdateParameters and ResetParticles call Rebuild while
    // it is false and would recurse.
    built_ = true;
    Transform* r = RootTransform();
    if (!r) return;
    for (Transform* child : r->children()) AddBones(*child, -1);

    // Position along the chain by length, so that a distribution reads the same for short and long bones.
    MeasureRest();
    std::vector<float> along(particles_.size(), 0.0f);
    Vector3 rootPosition = r->position();
    float longest = 0;
    // A pinned bone 1 unit from the root with a child 3 units further gives lengths 1 and 4, hence
    // depths 0.25 and 1.
    for (size_t i = 0; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        along[i] = p.pinned() ? Vector3::Distance(p.bonePosition, rootPosition)
                              : along[static_cast<size_t>(p.parent)] + p.restLength;
        longest = std::max(longest, along[i]);
    }
    for (size_t i = 0; i < particles_.size(); ++i) particles_[i].depth = longest > 0 ? along[i] / longest : 0.0f;
    UpdateParameters();
    ResetParticles();
}

void SpringBoneChain::AddBones(Transform& bone, int parent) {
    // Links are indices because push_back may move the particles in memory.
    int index = static_cast<int>(particles_.size());
    Particle p;
    p.transform = &bone;
    p.parent = parent;
    p.restLocalRotation = bone.localRotation();
    particles_.push_back(p);
    if (parent >= 0) {
        Particle& pp = particles_[static_cast<size_t>(parent)];
        if (pp.firstChild < 0) pp.firstChild = index;
        ++pp.childCount;
    }
    if (bone.childCount() == 0) {
        // A tip is a particle without a transform that gives the last bone something to aim at.
        // With a zero endOffset that bone has no child particle and is never turned.
        if (endOffset != Vector3::zero()) {
            Particle t;
            t.tip = true;
            t.parent = index;
            particles_.push_back(t);
            particles_[static_cast<size_t>(index)].firstChild = index + 1;
            particles_[static_cast<size_t>(index)].childCount = 1;
        }
        return;
    }
    for (Transform* child : bone.children()) AddBones(*child, index);
}

void SpringBoneChain::UpdateParameters() {
    if (!built_) {
        Rebuild();
        return;
    }
    // Each value is the chain's setting times its curve at the particle's depth. The clamp keeps a
    // curve above 1 from making a correction overshoot; radius only has a lower limit.
    for (Particle& p : particles_) {
        p.damping = Mathf::Clamp01(damping * dampingDistribution.Evaluate(p.depth));
        p.elasticity = Mathf::Clamp01(elasticity * elasticityDistribution.Evaluate(p.depth));
        p.stiffness = Mathf::Clamp01(stiffness * stiffnessDistribution.Evaluate(p.depth));
        p.inertia = Mathf::Clamp01(inertia * inertiaDistribution.Evaluate(p.depth));
        p.radius = std::max(0.0f, radius * radiusDistribution.Evaluate(p.depth));
    }
}

void SpringBoneChain::ResetParticles() {
    if (!built_) Rebuild();
    resetPending_ = false;
    accumulator_ = 0;
    Transform* r = RootTransform();
    if (!r) return;
    lastRootPosition_ = r->position();
    MeasureRest();
    for (Particle& p : particles_) p.position = p.previousPosition = p.bonePosition;
}

bool SpringBoneChain::RestorePose() {
    for (Particle& p : particles_) {
        if (p.tip) continue;
        Transform* t = p.transform.get();
        if (!t) return false;
        // A rotation still equal to the written one was not touched since, so the rest rotation
        // goes back. Any other value was set from outside and becomes the new rest. Without this
        // the simulated bend would be measured as rest and build up frame by frame.
        if (p.written && t->localRotation() == p.writtenLocalRotation) t->SetLocalRotation(p.restLocalRotation);
        else p.restLocalRotation = t->localRotation();
        p.written = false;
    }
    return true;
}

// Offsets are in world space and taken from the current transforms, so RestorePose has to run
// first in a frame.
void SpringBoneChain::MeasureRest() {
    for (Particle& p : particles_) {
        if (p.tip) {
            Particle& leaf = particles_[static_cast<size_t>(p.parent)];
            p.bonePosition = leaf.transform->TransformPoint(endOffset);
        } else {
            p.bonePosition = p.transform->position();
        }
        if (p.pinned()) continue;
        p.restOffset = p.bonePosition - particles_[static_cast<size_t>(p.parent)].bonePosition;
        p.restLength = p.restOffset.magnitude();
    }
}

void SpringBoneChain::UpdateChain(float deltaSeconds) {
    if (!built_) Rebuild();
    Transform* r = RootTransform();
    if (!r) return;
    if (!RestorePose()) {
        // A bone was destroyed: start over with the bones there are.
        Rebuild();
        return;
    }
    // Comes after RestorePose so that particles start on the rest pose; it also makes this frame's
    // root movement zero.
    if (resetPending_) ResetParticles();
    MeasureRest();

    // Without an update rate the whole frame is one step.
    float step = updateRate > 0 ? 1.0f / updateRate : deltaSeconds;
    int steps = 0;
    if (step > 0) {
        accumulator_ += std::max(0.0f, deltaSeconds);
        // The small tolerance keeps rounding from losing a step that is due. At a rate of 60, a
        // frame of 1/30 s runs two steps.
        while (accumulator_ + 1e-6f >= step && steps < MaxStepsPerFrame) {
            accumulator_ -= step;
            ++steps;
        }
        // At a rate of 60, a 0.1 s frame owes six steps: three run and the remaining time is
        // discarded, so it does not burden later frames.
        if (steps == MaxStepsPerFrame && accumulator_ > step) accumulator_ = 0;
    }
    Vector3 rootPosition = r->position();
    Vector3 rootMove = rootPosition - lastRootPosition_;
    lastRootPosition_ = rootPosition;

    if (steps == 0) {
        // No step due: particles ride along with the root, so that nothing lags by a frame.
        Follow(rootMove);
        Constrain(false);
    }
    for (int s = 0; s < steps; ++s) {
        // The root's movement covers the whole frame, so only the first step gets it; repeating it
        // would carry the particles too far.
        Integrate(s == 0 ? rootMove : Vector3::zero(), step);
        Constrain(true);
    }
    WritePose();
}

void SpringBoneChain::Integrate(Vector3 rootMove, float step) {
    Vector3 pull = gravity * (step * step);
    for (Particle& p : particles_) {
        if (p.pinned()) {
            p.previousPosition = p.position;
            p.position = p.bonePosition;
            continue;
        }
        // Velocity is not stored but is the distance covered in the previous step; damping 0.1
        // keeps 90 % of it.
        Vector3 velocity = p.position - p.previousPosition;
        Vector3 carried = rootMove * p.inertia;
        // The previous position shifts by the same amount, so being carried adds no velocity. With
        // inertia 1 a particle takes the root's full movement, with 0 it is left behind and pulled
        // in by the constraints.
        p.previousPosition = p.position + carried;
        p.position += velocity * (1.0f - p.damping) + pull + carried;
    }
}

void SpringBoneChain::Follow(Vector3 rootMove) {
    for (Particle& p : particles_) {
        if (p.pinned()) {
            p.position = p.previousPosition = p.bonePosition;
            continue;
        }
        p.position += rootMove;
        p.previousPosition += rootMove;
    }
}

void SpringBoneChain::Constrain(bool elastic) {
    for (Particle& p : particles_) {
        if (p.pinned()) continue;
        // The parent comes earlier in the list, so its position is already final for this pass.
        const Particle& parent = particles_[static_cast<size_t>(p.parent)];
        Vector3 restPosition = parent.position + p.restOffset;
        if (elastic) p.position += (restPosition - p.position) * p.elasticity;
        if (p.stiffness > 0) {
            Vector3 d = restPosition - p.position;
            float len = d.magnitude();
            // The furthest a particle may stray from its rest position. For length 2, stiffness
            // 0.5 allows 2 units and stiffness 1 allows none.
            float allowed = p.restLength * (1.0f - p.stiffness) * 2.0f;
            if (len > allowed && len > 0) p.position += d * ((len - allowed) / len);
        }
        // Runs before the length correction, so the bone's length has the last word.
        Collide(p);
        // Bones keep their length.
        Vector3 toParent = parent.position - p.position;
        float len = toParent.magnitude();
        // A bone of length 1 stretched to 1.25 moves 0.2 of the way to its parent, which is 0.25
        // units. A particle on top of its parent has no direction to move in and is left.
        if (len > 1e-6f) p.position += toParent * ((len - p.restLength) / len);
    }
}

void SpringBoneChain::Collide(Particle& p) {
    for (const Ref<SpringBoneCollider>& ref : colliders) {
        SpringBoneCollider* c = ref.get();
        if (c && c->collides()) c->Collide(p.position, p.radius);
    }
}

void SpringBoneChain::WritePose() {
    Transform* r = RootTransform();
    Quaternion rootRotation = r->rotation();
    // World rotations are carried down the chain (parents come first) instead of walking up from every bone.
    for (Particle& p : particles_) {
        if (p.tip) continue;
        Transform* t = p.transform.get();
        Quaternion parentWorld = p.pinned() ? (t->parent() == r ? rootRotation : t->parent()->rotation())
                                            : particles_[static_cast<size_t>(p.parent)].worldRotation;
        // Several children offer no single direction to aim at, so such a bone keeps its local
        // rotation.
        if (p.childCount == 1) {
            const Particle& child = particles_[static_cast<size_t>(p.firstChild)];
            Vector3 here = t->position();
            // Read after the ancestors were turned, so only the remaining angle between this
            // direction and the simulated one is added.
            Vector3 restDirection = (child.tip ? t->TransformPoint(endOffset) : child.transform->position()) - here;
            Vector3 simulated = child.position - here;
            Quaternion world = Quaternion::FromToRotation(restDirection, simulated) * (parentWorld * t->localRotation());
            t->SetLocalRotation(Quaternion::Inverse(parentWorld) * world);
            // Read back from the transform, so that RestorePose compares with exactly what was
            // stored.
            p.writtenLocalRotation = t->localRotation();
            p.written = true;
        }
        // Needed for unturned bones as well, since their children start from it.
        p.worldRotation = parentWorld * t->localRotation();
    }
}

}  // namespace Engine
