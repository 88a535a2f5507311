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
//
// A fully pinned active puppet (or a kinematic one) whose bodies have kept still for sleepDelay seconds puts
// them to sleep: they cost the physics step next to nothing, and are put where the animated pose has them
// (as they sat against it when they fell asleep) without being simulated. It wakes them, before its drive of the same step, as soon as
// anything could move them: a contact (physics wakes them), a push or a teleport by code, a limb made
// kinematic, a change of mode or weights (unpinned, killed, getting up), its object moved (a walk), or the
// animated pose straying more than wakeDistance / wakeAngle from the one it fell asleep in (an idle's
// breathing does not, a walk or a strike does).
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
    // Sleeping while still (see above); false keeps the bodies driven every step.
    bool canSleep = true;
    // Seconds of stillness before the bodies sleep.
    float sleepDelay = 0.2f;
    // How far (units) and how much (degrees) a limb's animated pose may stray from the one the puppet fell
    // asleep in before it wakes.
    float wakeDistance = 0.04f;
    float wakeAngle = 6.0f;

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
    // The bodies are asleep (see above).
    bool asleep() const { return asleep_; }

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
    // Stillness: counted while the puppet could sleep; bodies put to sleep or woken all at once.
    bool CouldSleep(float pin, float muscle) const;
    bool StillNow() const;
    bool StaysAsleep() const;
    void SleepBodies();
    void WakeBodies();
    void PlaceSleepingBodies();

    std::vector<Pose> targets_;
    bool captured_ = false;
    bool shown_ = false;
    PuppetMode appliedMode_ = PuppetMode::Active;
    bool modeApplied_ = false;
    float pinScale_ = 1, muscleScale_ = 1;
    // Asleep: the animated pose, the weights and the object's place it fell asleep with.
    bool asleep_ = false;
    float stillTime_ = 0;
    std::vector<Pose> restTargets_;
    // Each body's place against its bone when it fell asleep (position and rotation in the bone's frame).
    std::vector<Pose> restOffsets_;
    bool targetsMoved_ = false;  // since the sleeping bodies were last put in place
    std::vector<Pose> placedTargets_;  // the bones' poses when their sleeping bodies were last put in place
    PuppetMode restMode_ = PuppetMode::Active;
    float restPin_ = 0, restMuscle_ = 0;
    Vector3 restPosition_;
    Quaternion restRotation_;
};

}  // namespace Engine
