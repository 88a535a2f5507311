#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace Engine {

class AnimationClip;

enum class AnimatorParameterType { Float, Bool, Trigger };

// A named input of a controller. Bools and triggers read their default from defaultBool.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    bool defaultBool = false;
};

// If / IfNot test a bool or trigger (a set trigger counts as true); the others compare a float with
// threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

// A state plays one clip, looping or holding its last pose. speed multiplies the animator's.
struct AnimatorState {
    std::string name;
    AnimationClip* clip = nullptr;
    bool loop = true;
    float speed = 1;
};

// Leaves `from` (or any state, with fromAnyState) for `to` when every condition holds and, with
// hasExitTime, once the source state has played exitTime of its clip (1 is one full pass). Over duration
// seconds the two poses cross-fade. A transition needs a condition or an exit time.
struct AnimatorTransition {
    std::string from;
    bool fromAnyState = false;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
};

// The state machine animators run: parameters, states and transitions. An asset shared by every animator
// that names it. Names are checked once, when first used; bad entries are reported and ignored.
class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    // The state an animator starts in; the first state when empty.
    std::string defaultState;
    // Checked in order, transitions from any state first; the first that holds is taken.
    std::vector<AnimatorTransition> transitions;

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    // Resolved form for animators: names turned into indices. Rebuilt by Prepare (the loader's OnLoaded
    // calls it; code that edits a controller calls it after).
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        int firstCondition, conditionCount;
        bool hasExitTime;
        float exitTime;
        float duration;
    };
    const std::vector<Transition>& resolvedTransitions() const;
    const std::vector<Condition>& resolvedConditions() const;
    int defaultStateIndex() const;

    // Resolves the names; each one that names no state or parameter is logged as an error and left out.
    void Prepare() const;
    // The same resolution, with each problem appended to problems instead of logged (validation asks this).
    void Prepare(std::vector<std::string>& problems) const;
    void OnLoaded() override { Prepare(); }
    // A name of a state or parameter that names none refuses the controller's file.
    void Validate(std::vector<std::string>& problems) const override { Prepare(problems); }

private:
    mutable std::vector<Transition> transitions_;
    mutable std::vector<Condition> conditions_;
    mutable int defaultIndex_ = 0;
    mutable bool prepared_ = false;
};

}  // namespace Engine
