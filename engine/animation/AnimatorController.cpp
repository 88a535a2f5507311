/*
 * Finds states and parameters by name and resolves a controller's named transitions into indices.
 * The Prepare that takes a list does the resolving: it fills one list of transitions and one flat
 * list of conditions, where each transition owns a contiguous slice. The other Prepare wraps it
 * and logs the problems. The resolved getters run it on first use and return the cached result
 * afterwards, so edits show up only after another Prepare.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/core/Log.h"

namespace Engine {

// With duplicate names the first entry wins; -1 means none has the name.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

void AnimatorController::Prepare() const {
    std::vector<std::string> problems;
    Prepare(problems);
    for (const std::string& p : problems) {
        // Problems inside a transition already carry their own position, so they join the prefix
        // with a comma: "animator controller 'X', transitions[2]: ...".
        const bool aboutTransition = p.rfind("transitions[", 0) == 0;
        Log::Error("animator controller '" + name() + "'" + (aboutTransition ? ", " : ": ") + p);
    }
}

void AnimatorController::Prepare(std::vector<std::string>& problems) const {
    transitions_.clear();
    conditions_.clear();
    // Set even if problems follow, so the getters do not resolve and log the same bad entries on
    // each call.
    prepared_ = true;
    auto where = [](size_t i) { return "transitions[" + std::to_string(i) + "]: "; };
    // Index 0 also stands in for an unknown default state. It is returned even when there are no
    // states, so callers check for that first.
    defaultIndex_ = 0;
    if (!defaultState.empty()) {
        int d = FindState(defaultState);
        if (d < 0) problems.push_back("no state '" + defaultState + "' for defaultState");
        else defaultIndex_ = d;
    }
    // Transitions from any state are tried first, then the others, each group in data order.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < transitions.size(); ++i) {
            const AnimatorTransition& t = transitions[i];
            if (t.fromAnyState != (pass == 0)) continue;
            int from = t.fromAnyState ? -1 : FindState(t.from);
            int to = FindState(t.to);
            if (!t.fromAnyState && from < 0) {
                problems.push_back(where(i) + "no state '" + t.from + "' for from");
                continue;
            }
            if (to < 0) {
                problems.push_back(where(i) + "no state '" + t.to + "' for to");
                continue;
            }
            if (t.conditions.empty() && !t.hasExitTime) {
                problems.push_back(where(i) + "needs a condition or an exit time");
                continue;
            }
            // The slice starts at the current end of conditions_; its count is filled in once all
            // conditions have resolved.
            Transition r{from, to, static_cast<int>(conditions_.size()), 0, t.hasExitTime, t.exitTime, t.duration};
            bool ok = true;
            for (size_t c = 0; c < t.conditions.size(); ++c) {
                const AnimatorCondition& cond = t.conditions[c];
                int p = FindParameter(cond.parameter);
                if (p < 0) {
                    problems.push_back(where(i) + "conditions[" + std::to_string(c) + "]: no parameter '" + cond.parameter + "'");
                    ok = false;
                    break;
                }
                bool isFloat = parameters[static_cast<size_t>(p)].type == AnimatorParameterType::Float;
                bool wantsFloat = cond.mode != AnimatorConditionMode::If && cond.mode != AnimatorConditionMode::IfNot;
                // Type and mode must agree: a float tested with If is refused, and so is a trigger
                // tested with Greater.
                if (isFloat != wantsFloat) {
                    problems.push_back(where(i) + "conditions[" + std::to_string(c) + "]: parameter '" + cond.parameter +
                               (isFloat ? "' is a float; use Greater, Less, Equals or NotEqual"
                                        : "' is a bool or trigger; use If or IfNot"));
                    ok = false;
                    break;
                }
                conditions_.push_back(Condition{p, cond.mode, cond.threshold});
            }
            if (!ok) {
                // Removes the conditions added before the bad one. If the slice began at 5 and two
                // were added, the list shrinks back to 5 and the transition is dropped whole, not
                // taken on fewer conditions.
                conditions_.resize(static_cast<size_t>(r.firstCondition));
                continue;
            }
            r.conditionCount = static_cast<int>(conditions_.size()) - r.firstCondition;
            transitions_.push_back(r);
        }
    }
}

const std::vector<AnimatorController::Transition>& AnimatorController::resolvedTransitions() const {
    if (!prepared_) Prepare();
    return transitions_;
}

const std::vector<AnimatorController::Condition>& AnimatorController::resolvedConditions() const {
    if (!prepared_) Prepare();
    return conditions_;
}

int AnimatorController::defaultStateIndex() const {
    if (!prepared_) Prepare();
    return defaultIndex_;
}

}  // namespace Engine
