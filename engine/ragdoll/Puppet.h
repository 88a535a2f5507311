#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

class RigidBody;

// Kinematic: the bodies follow the animated bones and ignore physics. Active: the bodies are simulated and
// pulled towards the animated bones by their pins and muscles, so they can be knocked over.
enum class PuppetMode { Active, Kinematic };

// One limb: a body of the ragdoll (with its ConfigurableJoint) and the animated bone it follows.
struct PuppetMuscle {
    Ref<RigidBody> body;
    Ref<Transform> target;
};

// An active ragdoll over a character: limb bodies joined by ConfigurableJoints that follow the bones an
// Animator moves. Each fixed step, before the physics step, a pinned body's velocity is steered towards
// its bone's position (pinWeight) and its turn towards the bone's rotation (muscleWeight); at weight 1 the
// gap closes within the step. After the animators run, the bones are shown where the bodies are, as far as
// the pins are off; at the end of the frame the bones get their animated pose back, so the next frame's
// code and animation start from it. The bodies should not be children of the bones they follow.
class Puppet : public Behaviour {
public:
    // Parents before children; the first is the hips.
    std::vector<PuppetMuscle> muscles;
    PuppetMode mode = PuppetMode::Active;
    // 0 to 1.
    float pinWeight = 1;
    float muscleWeight = 1;
    // The animated character's root; the pinning behaviour moves it to where the ragdoll lies when it
    // gets up. Optional.
    Ref<Transform> targetRoot;

    // Switching to Kinematic makes every body kinematic; switching to Active hands them back to physics.
    void SetMode(PuppetMode m);
    // The pinning behaviour's share of the weights (its state): 0 to 1 each, multiplied with the fields.
    void SetBehaviourWeights(float pin, float muscle);
    float effectivePinWeight() const { return pinWeight * pinScale_; }
    float effectiveMuscleWeight() const { return muscleWeight * muscleScale_; }

    // Moves targetRoot by a world offset, and the animated pose the muscles are pulled to with it; the
    // bodies keep their place.
    void MoveTargetRoot(Vector3 offset);

    // The first muscle's body, or nullptr.
    RigidBody* hips() const;
    // The animated pose a muscle is pulled towards (world space, as of the last animation); known once the
    // puppet has taken it (hasTargets).
    bool hasTargets() const { return captured_; }
    Vector3 targetPosition(int muscle) const;
    Quaternion targetRotation(int muscle) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // Engine internals, for the frame hooks: after the animators, and at the end of the frame.
    void CaptureAndShow();
    void RestoreAnimatedPose();

private:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 localPosition;
        Quaternion localRotation;
    };
    void Capture();
    void ApplyMode();

    std::vector<Pose> targets_;
    bool captured_ = false;
    bool shown_ = false;
    PuppetMode appliedMode_ = PuppetMode::Active;
    bool modeApplied_ = false;
    float pinScale_ = 1, muscleScale_ = 1;
};

}  // namespace Engine
