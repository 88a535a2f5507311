#pragma once
#include <array>
#include <string_view>

namespace Engine {

class AnimationClip;
class AnimatorController;
class SceneObject;
class Transform;

// A ready-made character of primitive limbs for the levels: an animated skeleton of the limbs named below,
// a ragdoll of a box body per limb joined by ConfigurableJoints, a Puppet over them, and its pinning and
// fall behaviours. It stands on its root (the feet at y 0), facing +z, about 1.7 units tall:
//
//   Humanoid        Animator (Humanoid controller: Idle, Walk, Attack, Cheer, Lose)
//     hips ...      the animated limbs, each below its parent limb (the Puppet's targets), each with a
//                   coloured box child (hipsMesh ...) drawn by a MeshRenderer
//     Puppet        Puppet; a body per limb, named after it, all directly below
//     Behaviours    PinningBehaviour, FallBehaviour
//
// Controller parameters: the float Forward (walks above 0.1), the bool Attack (strikes while set; the
// strike calls SetCanWhipTrue at 0.2 s and SetCanWhipFalse at 0.6 s), the triggers Dancing and Win
// (cheers) and Lose (cowers). The same character is data in templates/Humanoid.json.
class Humanoid {
public:
    // In the order a character's limb fields list them.
    static constexpr std::array<std::string_view, 15> kLimbs = {
        "hips",          "rightUpLeg", "rightKnee",    "rightFoot",  "leftUpLeg",
        "leftKnee",      "leftFoot",   "middleSpine",  "head",       "rightUpperArm",
        "rightElbow",    "rightHand",  "leftUpperArm", "leftElbow",  "leftHand"};

    // A new humanoid under parent (or at the root of the active scene), woken once it is complete.
    static SceneObject* Build(Transform* parent = nullptr);

    // The shared assets it plays; made on first use, they live for the process.
    static AnimatorController& Controller();
    static AnimationClip& IdleClip();
    static AnimationClip& WalkClip();
    static AnimationClip& AttackClip();
    static AnimationClip& CheerClip();
    static AnimationClip& LoseClip();
};

}  // namespace Engine
