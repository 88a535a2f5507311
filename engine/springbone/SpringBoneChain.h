#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/springbone/SpringBoneCollider.h"
#include "engine/springbone/SpringBoneCurve.h"

namespace Engine {

// A chain of bones that lag behind their parents like springs. Every transform below the root is a bone with
// a particle; the bones right below the root stay where the root carries them, the others are simulated
// (damping, elasticity, stiffness, inertia, gravity) and pushed by the colliders, and each bone is turned to
// point at its child's particle. A leaf bone with a non-zero end offset gets an extra tip particle there.
// Runs in the frame's spring-bone phase while enabled; steps at a fixed rate so the feel does not depend on
// the frame rate.
class SpringBoneChain : public Behaviour {
public:
    // The chain's root; none means this object's transform. Only its descendants move.
    Ref<Transform> root;
    // Each parameter is the base value times its curve at the bone's position along the chain.
    // damping 0..1: how much of its velocity a particle loses per step.
    float damping = 0.1f;
    SpringBoneCurve dampingDistribution;
    // elasticity 0..1: how far a particle is pulled back toward its rest place per step.
    float elasticity = 0.1f;
    SpringBoneCurve elasticityDistribution;
    // stiffness 0..1: how close to its rest place a particle is kept (1: rigid).
    float stiffness = 0.1f;
    SpringBoneCurve stiffnessDistribution;
    // inertia 0..1: how much of the root's movement particles take along at once.
    float inertia = 0.0f;
    SpringBoneCurve inertiaDistribution;
    // World units: the particle sphere colliders see.
    float radius = 0.0f;
    SpringBoneCurve radiusDistribution;
    // World units per second squared.
    Vector3 gravity;
    // In the leaf bone's local space; zero adds no tip particle.
    Vector3 endOffset;
    // Simulation steps per second.
    float updateRate = 60.0f;
    std::vector<Ref<SpringBoneCollider>> colliders;

    struct Particle {
        Ref<Transform> transform;  // none for an end-offset tip
        bool tip = false;
        int parent = -1;      // index of the parent particle; -1 for a bone right below the root
        int firstChild = -1;  // index of the first child particle
        int childCount = 0;
        float depth = 0;           // 0 at the root, 1 at the farthest tip
        float damping = 0, elasticity = 0, stiffness = 0, inertia = 0, radius = 0;
        Vector3 position, previousPosition;
        // Per frame: where the bone is in the rest pose, its offset from its parent there and its length.
        Vector3 bonePosition, restOffset;
        float restLength = 0;
        Quaternion restLocalRotation, writtenLocalRotation;
        Quaternion worldRotation;  // after the chain wrote this frame's pose
        bool written = false;
        bool pinned() const { return parent < 0; }
    };

    // Re-applies the parameters and their distributions to every particle (after changing them).
    void UpdateParameters();
    // Puts every particle back at its bone, at rest.
    void ResetParticles();
    // Collects the bones again (after the hierarchy below the root changed).
    void Rebuild();
    // One frame of simulation of deltaSeconds; the module calls it for every enabled chain.
    void UpdateChain(float deltaSeconds);

    int particleCount() const { return static_cast<int>(particles_.size()); }
    const Particle& particle(int index) const { return particles_[static_cast<size_t>(index)]; }
    const std::vector<Particle>& particles() const { return particles_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Transform* RootTransform() const;
    void AddBones(Transform& bone, int parent);
    // Restores the rest pose where the chain wrote the last pose, and takes any other pose as the new rest.
    bool RestorePose();
    void MeasureRest();
    void Integrate(Vector3 rootMove, float step);
    void Follow(Vector3 rootMove);
    void Constrain(bool elastic);
    void Collide(Particle& p);
    void WritePose();

    std::vector<Particle> particles_;
    bool built_ = false;
    bool resetPending_ = true;
    float accumulator_ = 0;
    Vector3 lastRootPosition_;
};

}  // namespace Engine
