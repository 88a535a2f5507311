#pragma once
#include <array>
#include <string_view>

namespace Engine {

class AnimatorController;
class SceneObject;
class Transform;

// The levels' character for tests, from its one source, the data: templates/Humanoid.json with its controller
// and clips under data/Humanoid/. An animated skeleton of the limbs below, a ragdoll of a box body per limb
// joined by ConfigurableJoints, a Puppet over them, and its pinning and fall behaviours; it stands on its root
// (the feet at y 0), facing +z, about 1.7 units tall.
//
// Controller parameters: the float Forward (walks above 0.1), the bool Attack (strikes while set; the strike
// calls SetCanWhipTrue at 0.2 s and SetCanWhipFalse at 0.6 s), the triggers Dancing and Win (cheers) and Lose
// (cowers).
class Humanoid {
public:
    // In the order a character's limb fields list them.
    static constexpr std::array<std::string_view, 15> kLimbs = {
        "hips",          "rightUpLeg", "rightKnee",    "rightFoot",  "leftUpLeg",
        "leftKnee",      "leftFoot",   "middleSpine",  "head",       "rightUpperArm",
        "rightElbow",    "rightHand",  "leftUpperArm", "leftElbow",  "leftHand"};

    // A new humanoid named "Humanoid" under parent (or at the root of the active scene), woken once complete;
    // registers the types its template names. Fails the test and returns nullptr when the template does not load.
    static SceneObject* Build(Transform* parent = nullptr);
    // The shared controller it plays (data/Humanoid/Humanoid.asset.json).
    static AnimatorController& Controller();
};

}  // namespace Engine
