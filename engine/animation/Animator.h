#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {

class AnimationClip;
struct AnimationEvent;

// Normal advances with scaled time, UnscaledTime with unscaled time (menus that play while the game is
// paused).
enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Runs an AnimatorController on its object: holds the parameter values, plays the current state's clip on
// the object and its descendants every frame (after tweens), takes transitions, and calls the methods of
// animation events on the behaviours of its own object as playback passes their times, once per pass.
class Animator : public Behaviour {
public:
    // Shared; lives for the process. Setting another one through SetController restarts the animator.
    AnimatorController* controller = nullptr;
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    void SetController(AnimatorController* c);

    // Unknown names, or a name of another type, are reported once per animator and ignored.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition that tests it is taken, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Jumps to a state at once, at a fraction of its clip; no cross-fade.
    void Play(std::string_view stateName, float normalizedTime = 0);

    // The current state (the source while a cross-fade runs); empty without a controller.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view stateName) const;
    // Seconds played in the current state divided by its clip's length; above 1 after a full pass.
    float normalizedTime() const;
    bool IsInTransition() const { return next_.state >= 0; }
    const std::string& nextStateName() const;

    // Runs the state machine by seconds (times speed) and puts the pose on the objects. The frame loop
    // calls it; tests may too.
    void Advance(float seconds);
    // Finds the clips' objects again (after the hierarchy below the animator changed) and starts over in
    // the default state with default parameters.
    void Rebind();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        int state = -1;
        double time = 0;      // seconds into the state
        double previous = 0;  // time before the last advance; negative when just entered
    };

    void Enter(int state, double time, Playing& into);
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void ConsumeTriggers(const AnimatorController::Transition& t);
    void TryTransition();
    void FireEvents(Playing& p);
    void ApplyPose();
    int Parameter(std::string_view name, AnimatorParameterType wanted) const;
    void Report(std::string_view name, const char* what) const;
    const AnimatorState* StateOf(int index) const;

    AnimatorController* bound_ = nullptr;
    std::vector<float> values_;  // per parameter; bools and triggers as 0 / 1
    // Per state, the object each of its clip's tracks drives (none when the path names nothing).
    std::vector<std::vector<Ref<Transform>>> targets_;
    Playing current_, next_;
    double fadeElapsed_ = 0, fadeDuration_ = 0;
    uint64_t generation_ = 0;  // changes on every state change, so an event handler's Play ends a walk
    mutable std::vector<std::string> reported_;
};

}  // namespace Engine
