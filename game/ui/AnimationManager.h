#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Routine.h"
#include "game/ui/IAnimation.h"
#include "game/ui/IAnimationController.h"

namespace TarvoGames::UI {

// Shows and hides a screen or widget by playing one animation forwards (to normalised time 1) or backwards
// (to 0). Itself an animation, so that groups of managers nest. Plays run on the shared hidden runner
// (AnimationRunner), so deactivating the animated object does not stop them; a new play replaces a running
// one at once, without its end callbacks, and the animation keeps the time where it was stopped.
class AnimationManager : public Engine::Behaviour, public IAnimation {
public:
    Engine::CallbackList<> OnAnimationStart;
    Engine::CallbackList<> OnAnimationEnd;
    Engine::CallbackList<> OnBackwardAnimationStart;
    Engine::CallbackList<> OnBackwardAnimationEnd;
    // A BasicAnimation when data sets none.
    std::unique_ptr<IAnimation> animationType;
    // A BasicAnimationController when data sets none.
    std::unique_ptr<IAnimationController> animationController;
    bool playAtStart = false;
    // Applied on creation; with playAtStart, 0 plays forwards and 1 backwards.
    float startNormalisedTime = 0;
    // Stored settings; nothing reads them.
    bool interactableWhenAnimating = false;
    bool blocksRaycastWhenAnimating = false;
    // The running play on the shared runner; 0 when idle.
    Engine::RoutineId _currentAnimatingRoutine = 0;

    void Play() { Play(nullptr, false); }
    void PlayBackwards() { Play(nullptr, true); }
    // Replaces a running play; callback runs when this play reaches its end, before the end callbacks.
    void Play(std::function<void()> callback, bool playBackward);
    // Ends a running play where it is, without end callbacks (a looping pulse ends this way).
    void Stop();
    bool isPlaying() const { return _currentAnimatingRoutine != 0; }

    // Those of animationType when it is valid; 0 (and writes ignored) otherwise.
    float NormalisedTime() const override;
    void SetNormalisedTime(float t) override;
    float Duration() const override;
    bool IsValid() const override;
    // Initialises animationType with this manager and, when it is then valid, applies startNormalisedTime.
    void Initialize(AnimationManager& manager) override;

    // At load, for a manager that may wake only in play: supplies the defaults and lets the animation make
    // room for its creation, which still runs on Awake.
    void Prepare() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Creation: defaults, Initialize, start time. Runs on Awake, or earlier when a group asks this manager
    // for its duration or time before it has woken (a screen that is still inactive).
    void EnsureCreated() const;
    void SupplyDefaults();
    static Engine::Routine PlayRoutine(Engine::Ref<AnimationManager> self, std::function<void()> callback,
                                       bool backward, uint64_t generation);

    mutable bool created_ = false;
    // Guards against a group that holds itself, directly or through others.
    mutable bool visiting_ = false;
    uint64_t generation_ = 0;  // changes on every Play and Stop, so a replaced play knows it
    uint64_t finishedGeneration_ = 0;  // the last play that reached its end
};

}  // namespace TarvoGames::UI
