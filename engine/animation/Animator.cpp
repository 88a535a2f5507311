/*
 * Plays an AnimatorController on an object's transforms. Advance moves the playback clocks, fires
 * the events they passed, finishes a due cross-fade or looks for a transition, then writes the
 * pose. Rebind builds the per-animator data: values_ is indexed like the controller's parameters
 * and targets_ like its states, so both are valid only for the controller in bound_. current_ is
 * the playing state and next_ the destination of a cross-fade, with state -1 when there is none.
 * generation_ is bumped when playback is replaced, so code that has just run event handlers can
 * tell that its position is out of date.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationEventMethods.h"
#include "engine/animation/AnimationModule.h"
#include "engine/core/ActiveList.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"

namespace Engine {

namespace {

const std::string& Empty() {
    static const std::string empty;
    return empty;
}

// Passes of a looping clip whose events one advance may fire; a longer advance skips the oldest.
constexpr int kMaxPassesPerAdvance = 16;

}  // namespace

void Animator::Awake() {
    // With no controller yet, binding is left to a later SetController, parameter setter, Play or
    // Advance.
    if (controller) Rebind();
}

void Animator::OnEnable() {
    AnimationModule::Install();
    AnimationModule::Animators().Add(this);
}

void Animator::OnDisable() { AnimationModule::Animators().Remove(this); }

void Animator::SetController(AnimatorController* c) {
    controller = c;
    Rebind();
}

void Animator::Rebind() {
    bound_ = controller;
    // A handler may call this from inside FireEvents; the bump stops that walk and makes Advance
    // skip its remaining steps.
    ++generation_;
    values_.clear();
    targets_.clear();
    current_ = Playing{};
    next_ = Playing{};
    fadeElapsed_ = fadeDuration_ = 0;
    if (!bound_) return;
    // One slot per parameter in the controller's order, so an index from FindParameter also fits
    // values_. A trigger whose defaultBool is true starts out set.
    for (auto& p : bound_->parameters)
        values_.push_back(p.type == AnimatorParameterType::Float ? p.defaultFloat : (p.defaultBool ? 1.0f : 0.0f));
    targets_.resize(bound_->states.size());
    for (size_t s = 0; s < bound_->states.size(); ++s) {
        const AnimationClip* clip = bound_->states[s].clip;
        if (!clip) continue;
        auto& list = targets_[s];
        for (int i = 0; i < clip->trackCount(); ++i) {
            const std::string& path = clip->trackPath(i);
            Transform* t = path.empty() ? &transform() : transform().Find(path);
            if (!t) clip->ReportMissingPath(path, sceneObject());
            // A path that finds nothing still takes a slot, because ApplyPose uses the position in
            // this list as the clip's track number.
            list.emplace_back(t);
        }
    }
    if (!bound_->states.empty()) Enter(bound_->defaultStateIndex(), 0, current_);
}

const AnimatorState* Animator::StateOf(int index) const {
    // A Playing without a state holds -1, so callers get nullptr for it and need no check of their
    // own.
    if (!bound_ || index < 0 || index >= static_cast<int>(bound_->states.size())) return nullptr;
    return &bound_->states[static_cast<size_t>(index)];
}

void Animator::Enter(int state, double time, Playing& into) {
    into.state = state;
    into.time = time;
    // FireEvents leaves out the lower end of its window. Entering at 0 therefore stores -1, so an
    // event at time 0 still fires; entering at 0.5 stores 0.5, so events at or before 0.5 do not.
    into.previous = time > 0 ? time : -1.0;
}

void Animator::Report(std::string_view name, const char* what) const {
    // The name alone is the key, whatever the problem was, and Rebind keeps the list. This stops a
    // call repeated each frame from flooding the log.
    for (auto& r : reported_)
        if (r == name) return;
    reported_.emplace_back(name);
    Log::Warning("animator on '" + sceneObject().name + "': " + what + " '" + std::string(name) + "'" +
                 (bound_ ? " in controller '" + bound_->name() + "'" : std::string(" (no controller)")));
}

// Returns an index valid for both bound_->parameters and values_, or -1 after reporting an unknown
// name or a wrong type.
int Animator::Parameter(std::string_view name, AnimatorParameterType wanted) const {
    int i = bound_ ? bound_->FindParameter(name) : -1;
    if (i < 0) {
        Report(name, "no parameter");
        return -1;
    }
    if (bound_->parameters[static_cast<size_t>(i)].type != wanted) {
        Report(name, wanted == AnimatorParameterType::Float  ? "not a float parameter"
                     : wanted == AnimatorParameterType::Bool ? "not a bool parameter"
                                                             : "not a trigger parameter");
        return -1;
    }
    return i;
}

void Animator::SetFloat(std::string_view name, float value) {
    // The public controller field can be assigned directly. Rebinding before the write matters,
    // since the rebind in the next Advance would otherwise reset the new value to its default.
    if (controller != bound_) Rebind();
    if (int i = Parameter(name, AnimatorParameterType::Float); i >= 0) values_[static_cast<size_t>(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    // A const getter cannot rebind, and values_ still belongs to the previous controller, so the
    // answer is 0 until something rebinds.
    if (controller != bound_) return 0;
    int i = Parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (controller != bound_) Rebind();
    if (int i = Parameter(name, AnimatorParameterType::Bool); i >= 0)
        values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    if (controller != bound_) return false;
    int i = Parameter(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::SetTrigger(std::string_view name) {
    if (controller != bound_) Rebind();
    if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (controller != bound_) Rebind();
    if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 0;
}

void Animator::Play(std::string_view stateName, float normalized) {
    if (controller != bound_) Rebind();
    if (!bound_) return;
    int s = bound_->FindState(stateName);
    if (s < 0) {
        Report(stateName, "no state");
        return;
    }
    const AnimationClip* clip = bound_->states[static_cast<size_t>(s)].clip;
    double length = clip ? clip->length() : 0.0;
    // Turns the fraction into seconds: 0.25 of a 2 second clip enters at 0.5. Negative fractions
    // become 0, and a state without a clip starts at 0.
    Enter(s, std::max(0.0f, normalized) * length, current_);
    // Drops a running cross-fade, which would otherwise replace the state just entered when it
    // finished.
    next_ = Playing{};
    ++generation_;
}

const std::string& Animator::currentStateName() const {
    const AnimatorState* s = StateOf(current_.state);
    return s ? s->name : Empty();
}

const std::string& Animator::nextStateName() const {
    const AnimatorState* s = StateOf(next_.state);
    return s ? s->name : Empty();
}

bool Animator::IsInState(std::string_view stateName) const { return currentStateName() == stateName; }

float Animator::normalizedTime() const {
    const AnimatorState* s = StateOf(current_.state);
    if (!s) return 0;
    double length = s->clip ? s->clip->length() : 0.0;
    // A state with no clip or an empty one counts as fully played, so an exit time of 1 or less
    // passes at once.
    return length > 0 ? static_cast<float>(current_.time / length) : 1.0f;
}

// Tests the transition's slice of the shared condition list. An empty slice holds, which is how a
// transition with only an exit time gets through.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    auto& conds = bound_->resolvedConditions();
    for (int c = t.firstCondition; c < t.firstCondition + t.conditionCount; ++c) {
        const auto& k = conds[static_cast<size_t>(c)];
        float v = values_[static_cast<size_t>(k.parameter)];
        bool ok = false;
        switch (k.mode) {
            case AnimatorConditionMode::If: ok = v != 0; break;
            case AnimatorConditionMode::IfNot: ok = v == 0; break;
            case AnimatorConditionMode::Greater: ok = v > k.threshold; break;
            case AnimatorConditionMode::Less: ok = v < k.threshold; break;
            case AnimatorConditionMode::Equals: ok = v == k.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = v != k.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Clears each trigger the taken transition tested, with either If or IfNot; floats and bools keep
// their values.
void Animator::ConsumeTriggers(const AnimatorController::Transition& t) {
    auto& conds = bound_->resolvedConditions();
    for (int c = t.firstCondition; c < t.firstCondition + t.conditionCount; ++c) {
        int p = conds[static_cast<size_t>(c)].parameter;
        if (bound_->parameters[static_cast<size_t>(p)].type == AnimatorParameterType::Trigger)
            values_[static_cast<size_t>(p)] = 0;
    }
}

// Takes at most one transition per call: the first in resolved order that passes. Triggers are
// consumed only once the exit time has passed too, so a trigger set early waits for it.
void Animator::TryTransition() {
    for (const auto& t : bound_->resolvedTransitions()) {
        if (t.from >= 0 && t.from != current_.state) continue;
        // A transition from any state does not restart the state it leads to.
        if (t.from < 0 && t.to == current_.state) continue;
        if (!ConditionsHold(t)) continue;
        // normalizedTime is not wrapped for loops, so an exitTime of 1.5 passes halfway through
        // the second pass and stays passed.
        if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
        ConsumeTriggers(t);
        if (t.duration > 0) {
            // The source stays in current_ and keeps playing during the fade; Advance moves next_
            // into its place when the fade ends.
            Enter(t.to, 0, next_);
            fadeElapsed_ = 0;
            fadeDuration_ = t.duration;
        } else {
            Enter(t.to, 0, current_);
            ++generation_;
            // Fires events at time 0 now, as the new state's clock has not moved yet. A handler
            // may destroy the animator, so Advance checks for that after this call.
            FireEvents(current_);
        }
        return;
    }
}

// Fires the events in the window after previous, up to and including time, so an event on the
// boundary of two advances fires once.
void Animator::FireEvents(Playing& p) {
    const AnimatorState* s = StateOf(p.state);
    const AnimationClip* clip = s ? s->clip : nullptr;
    double lo = p.previous, hi = p.time;
    // Moved on before any handler runs, because a handler can replace or destroy the Playing that
    // p refers to. lo and hi keep the window for the walk.
    p.previous = p.time;
    if (!clip || clip->events.empty() || hi <= lo) return;
    const double length = clip->length();
    Ref<Animator> self(this);
    const uint64_t generation = generation_;
    // Returns whether the walk may go on: not after the animator is gone or its generation has
    // changed. A call for which Guarded returns false skips the missing-method report but does not
    // end the walk by itself.
    auto send = [&](const AnimationEvent& e) {
        int called = 0;
        if (!Guarded({e.functionName.c_str(), sceneObject().name},
                     [&] { called = AnimationEventMethods::Send(sceneObject(), e); }))
            return self && generation == generation_;
        if (!self) return false;
        if (called == 0) Report(e.functionName, "no behaviour of its object has the animation event method");
        return generation == generation_;
    };
    if (!s->loop || length <= 0) {
        for (const auto& e : clip->events)
            if (lo < e.time && e.time <= hi && !send(e)) return;
        return;
    }
    // With length 2 and a window from 3.5 to 6.25, passes 1 to 3 are walked. An event at 0.5 falls
    // at 2.5, 4.5 and 6.5, and only 4.5 lies inside. The max turns the -1 of a fresh entry into
    // pass 0.
    auto firstPass = static_cast<int64_t>(std::floor(std::max(0.0, lo) / length));
    auto lastPass = static_cast<int64_t>(std::floor(hi / length));
    // If lastPass is 40, the walk starts at pass 25 and covers 16 passes.
    firstPass = std::max(firstPass, lastPass - (kMaxPassesPerAdvance - 1));
    for (int64_t k = firstPass; k <= lastPass; ++k) {
        for (const auto& e : clip->events) {
            double t = static_cast<double>(k) * length + e.time;
            if (lo < t && t <= hi && !send(e)) return;
        }
    }
}

namespace {

float ClipTime(const AnimatorState& s, double time) {
    double length = s.clip ? s.clip->length() : 0.0;
    if (length <= 0) return 0;
    if (!s.loop) return static_cast<float>(std::clamp(time, 0.0, length));
    double r = std::fmod(time, length);
    // fmod keeps the sign of time, so with a negative speed -0.5 in a 2 second clip becomes 1.5.
    if (r < 0) r += length;
    return static_cast<float>(r);
}

}  // namespace

void Animator::ApplyPose() {
    const AnimatorState* a = StateOf(current_.state);
    if (!a) return;
    const AnimatorState* b = StateOf(next_.state);
    const AnimationClip* clipA = a->clip;
    const float timeA = ClipTime(*a, current_.time);
    auto& targetsA = targets_[static_cast<size_t>(current_.state)];
    if (!b) {
        if (!clipA) return;
        for (size_t i = 0; i < targetsA.size(); ++i) {
            Transform* t = targetsA[i].get();
            if (!t) continue;
            LocalPose pose = LocalPose::Of(*t);
            clipA->EvaluateTrack(static_cast<int>(i), timeA, pose);
            pose.ApplyTo(*t);
        }
        return;
    }
    // Cross-fade: each object either state drives gets the blend of the two poses; a state that does not
    // drive an object contributes the object's pose as it stands.
    const AnimationClip* clipB = b->clip;
    const float timeB = ClipTime(*b, next_.time);
    auto& targetsB = targets_[static_cast<size_t>(next_.state)];
    // 0.125 seconds into a 0.5 second fade gives a weight of 0.25 for the next state.
    const float w = fadeDuration_ > 0 ? Mathf::Clamp01(static_cast<float>(fadeElapsed_ / fadeDuration_)) : 1.0f;
    // The two clips may list the same object under different track numbers, so tracks are paired
    // by object, not by index.
    auto indexIn = [](const std::vector<Ref<Transform>>& list, const Transform* t) {
        for (size_t j = 0; j < list.size(); ++j)
            if (list[j].get() == t) return static_cast<int>(j);
        return -1;
    };
    if (clipA) {
        for (size_t i = 0; i < targetsA.size(); ++i) {
            Transform* t = targetsA[i].get();
            if (!t) continue;
            LocalPose pa = LocalPose::Of(*t), pb = pa;
            clipA->EvaluateTrack(static_cast<int>(i), timeA, pa);
            if (int j = clipB ? indexIn(targetsB, t) : -1; j >= 0) clipB->EvaluateTrack(j, timeB, pb);
            LocalPose::Blend(pa, pb, w).ApplyTo(*t);
        }
    }
    if (clipB) {
        for (size_t j = 0; j < targetsB.size(); ++j) {
            Transform* t = targetsB[j].get();
            // Objects that clip A also drives were blended in the loop above; a second blend would
            // start from that result.
            if (!t || (clipA && indexIn(targetsA, t) >= 0)) continue;
            LocalPose pa = LocalPose::Of(*t), pb = pa;
            clipB->EvaluateTrack(static_cast<int>(j), timeB, pb);
            LocalPose::Blend(pa, pb, w).ApplyTo(*t);
        }
    }
}

void Animator::Advance(float seconds) {
    if (controller != bound_) Rebind();
    if (!bound_ || current_.state < 0) return;
    const double dt = static_cast<double>(seconds) * speed;
    Ref<Animator> self(this);
    const uint64_t generation = generation_;

    // State speed scales only the state's own clock. With seconds 0.1, animator speed 2 and state
    // speed 0.5, the state moves 0.1 while the fade moves 0.2.
    current_.time += dt * StateOf(current_.state)->speed;
    if (next_.state >= 0) {
        next_.time += dt * StateOf(next_.state)->speed;
        fadeElapsed_ += dt;
    }
    FireEvents(current_);
    // Once a handler has destroyed the animator, no member may be touched.
    if (!self) return;
    // A handler replaced the playback. The new state is posed at its entry time, and the fade and
    // transition steps wait for the next advance.
    if (generation != generation_) {
        ApplyPose();
        return;
    }
    if (next_.state >= 0) {
        FireEvents(next_);
        if (!self) return;
        if (generation != generation_) {
            ApplyPose();
            return;
        }
        if (fadeElapsed_ >= fadeDuration_) {
            // Copies the clock along with the state, so the clip plays on without a jump and
            // events already fired do not repeat.
            current_ = next_;
            next_ = Playing{};
            ++generation_;
        }
    }
    // A running fade is not interrupted; triggers set meanwhile stay set until it ends. A fade
    // that finished just above lets a transition start in this same advance.
    if (next_.state < 0) {
        TryTransition();
        if (!self) return;
    }
    ApplyPose();
}

}  // namespace Engine
