/*
 * Plays an animation by letting a controller update it once per frame from a coroutine. Play stops
 * the play before it, notes the new generation number and starts PlayRoutine, which compares that
 * number whenever other code may have run, to learn whether it is still current. Stop raises the
 * number, so an older routine ends at its next check.
 */
#include "game/ui/AnimationManager.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/ui/AnimationContext.h"
#include "game/ui/AnimationRunner.h"
#include "game/ui/BasicAnimation.h"
#include "game/ui/BasicAnimationController.h"

namespace TarvoGames::UI {

void AnimationManager::SupplyDefaults() {
    if (!animationType) animationType = std::make_unique<BasicAnimation>();
    if (!animationController) animationController = std::make_unique<BasicAnimationController>();
}

// Const, so that queries can create on demand before Awake. The flag is set first, so a call back
// into the manager during Initialize returns at once instead of recursing.
void AnimationManager::EnsureCreated() const {
    if (created_) return;
    created_ = true;
    auto* self = const_cast<AnimationManager*>(this);
    self->SupplyDefaults();
    self->Initialize(*self);
}

void AnimationManager::Prepare() {
    // The visiting flag marks a call into the animation in progress. If the animation leads back
    // to this manager, the nested call ends here instead of going round for ever.
    if (created_ || visiting_) return;
    SupplyDefaults();
    visiting_ = true;
    animationType->Prepare();
    visiting_ = false;
}

void AnimationManager::Initialize(AnimationManager& manager) {
    if (!animationType) return;
    animationType->Initialize(manager);
    if (animationType->IsValid()) animationType->SetNormalisedTime(startNormalisedTime);
}

void AnimationManager::Awake() { EnsureCreated(); }

void AnimationManager::Start() {
    if (!playAtStart) return;
    // A start at 0 plays forwards and a start at 1 backwards; one in between plays nothing.
    if (startNormalisedTime <= 0) Play();
    if (startNormalisedTime >= 1) PlayBackwards();
}

void AnimationManager::OnDestroy() { Stop(); }

bool AnimationManager::IsValid() const {
    EnsureCreated();
    return animationType && animationType->IsValid();
}

float AnimationManager::NormalisedTime() const {
    if (visiting_ || !IsValid()) return 0;
    return animationType->NormalisedTime();
}

float AnimationManager::Duration() const {
    if (visiting_ || !IsValid()) return 0;
    visiting_ = true;
    float d = animationType->Duration();
    visiting_ = false;
    return d;
}

void AnimationManager::SetNormalisedTime(float t) {
    if (visiting_ || !IsValid()) return;
    visiting_ = true;
    animationType->SetNormalisedTime(t);
    visiting_ = false;
}

void AnimationManager::Stop() {
    ++generation_;
    // The id is cleared before the runner is called, so the manager already counts as idle while
    // the play is being stopped.
    Engine::RoutineId id = std::exchange(_currentAnimatingRoutine, 0);
    AnimationRunner::StopPlay(id);
}

void AnimationManager::Play(std::function<void()> callback, bool playBackward) {
    EnsureCreated();
    Stop();
    // Read after Stop, which has just raised it.
    uint64_t generation = generation_;
    Engine::RoutineId id =
        AnimationRunner::StartPlay(PlayRoutine(Engine::Ref<AnimationManager>(this), std::move(callback), playBackward, generation));
    // A play that ended in its first update (or was replaced by a callback of its own) is not running.
    if (generation_ == generation) _currentAnimatingRoutine = finishedGeneration_ == generation ? 0 : id;
}

// Takes a Ref instead of using this, because the manager may be destroyed while the routine waits
// for a frame.
Engine::Routine AnimationManager::PlayRoutine(Engine::Ref<AnimationManager> ref, std::function<void()> callback,
                                              bool backward, uint64_t generation) {
    // Whether this play is still the manager's own (not replaced, stopped or destroyed).
    auto current = [&]() -> AnimationManager* {
        AnimationManager* m = ref.get();
        return m && m->generation_ == generation ? m : nullptr;
    };
    AnimationManager* m = current();
    if (!m) co_return;
    (backward ? m->OnBackwardAnimationStart : m->OnAnimationStart).Invoke();
    // Handlers of the start event may stop, replace or destroy the manager's play, so the pointer
    // is fetched again before use.
    if (!(m = current())) co_return;

    AnimationContext context{static_cast<float>(Engine::Time::time()), backward, m->animationType->NormalisedTime(),
                             Engine::Ref<Engine::SceneObject>(&m->sceneObject())};
    // The first update runs before any wait, so a play that reaches its end here finishes without
    // taking a frame.
    m->animationController->Update(*m->animationType, context);
    while (backward ? m->animationType->NormalisedTime() > 0 : m->animationType->NormalisedTime() < 1) {
        co_await Engine::NextFrame();
        if (!(m = current())) co_return;
        m->animationController->Update(*m->animationType, context);
    }

    // Recorded before the callback runs: if that calls Play, the new play's id must not be
    // overwritten afterwards.
    m->finishedGeneration_ = generation;
    m->_currentAnimatingRoutine = 0;
    if (callback) callback();
    // A callback that started another play or stopped this one also suppresses this play's end
    // event.
    if (!(m = ref.get()) || m->generation_ != generation) co_return;
    (backward ? m->OnBackwardAnimationEnd : m->OnAnimationEnd).Invoke();
}

}  // namespace TarvoGames::UI
