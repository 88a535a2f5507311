/*
 * Runs a frame as a fixed sequence of runner calls and hook lists, one list per phase. Modules
 * register hooks in a shared state, and RunFrame walks them between the behaviour stages. Fixed
 * steps draw on an accumulator that carries leftover time over, so their number varies from frame
 * to frame. Destroys and scene loads wait for the end of the frame.
 */
#include "engine/core/FrameLoop.h"


#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Guarded.h"
#include "engine/core/Application.h"
#include "engine/core/BehaviourRunner.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TimeInternal.h"

namespace Engine {

namespace {

struct Hook {
    int id;
    int order;
    std::function<void()> fn;
};

struct LoopState {
    std::array<std::vector<Hook>, static_cast<size_t>(FramePhase::Count)> hooks;
    std::vector<std::function<void()>> resetHooks;
    int nextId = 1;
    double fixedAccumulator = 0;
};

LoopState& loopState() {
    static LoopState s;
    return s;
}

void RunHooks(FramePhase phase) {
    auto& list = loopState().hooks[static_cast<size_t>(phase)];
    // Guarded reports a hook that throws and returns, so the hooks after it still run.
    for (size_t i = 0; i < list.size(); ++i) Guarded({"frame hook", "the frame loop"}, list[i].fn);
}

}  // namespace

int FrameLoop::AddHook(FramePhase phase, int order, std::function<void()> hook) {
    int id = loopState().nextId++;
    auto& list = loopState().hooks[static_cast<size_t>(phase)];
    // upper_bound lands after equal orders, which keeps them in the order added: a new 200 among
    // 100, 200, 500 goes in at index 2.
    auto at = std::upper_bound(list.begin(), list.end(), order, [](int o, const Hook& h) { return o < h.order; });
    list.insert(at, Hook{id, order, std::move(hook)});
    return id;
}

void FrameLoop::RemoveHook(int id) {
    for (auto& list : loopState().hooks) std::erase_if(list, [id](const Hook& h) { return h.id == id; });
}

void FrameLoop::AddResetHook(std::function<void()> hook) { loopState().resetHooks.push_back(std::move(hook)); }

void FrameLoop::RunFrame(float raw) {
    auto& s = loopState();
    FrameTime::BeginFrame(raw);
    RunHooks(FramePhase::Input);

    s.fixedAccumulator += Time::deltaTime();
    const double step = Time::fixedDeltaTime();
    // Steps beyond the cap would only make the next frame longer still: the time is dropped.
    const double most = Time::maximumFixedTimePerFrame();
    if (s.fixedAccumulator > most) s.fixedAccumulator = most;
    // Guard against float drift leaving a step a hair short.
    while (s.fixedAccumulator >= step - 1e-7) {
        // What is left carries over: with 0.05 gathered and a step of 0.02, two steps run and 0.01
        // stays for the next frame.
        s.fixedAccumulator -= step;
        FrameTime::AdvanceFixed();
        FrameTime::SetInFixedStep(true);
        BehaviourRunner::RunFixedUpdate();
        RunHooks(FramePhase::FixedStep);
        FrameTime::SetInFixedStep(false);
    }

    BehaviourRunner::RunStart();
    BehaviourRunner::RunUpdate();
    RoutineRunner::ResumeDue();
    RunHooks(FramePhase::Tweens);
    RunHooks(FramePhase::Animators);
    RunHooks(FramePhase::SpringBones);
    BehaviourRunner::RunLateUpdate();
    RunHooks(FramePhase::LateFrame);
    RunHooks(FramePhase::Draw);
    RunHooks(FramePhase::EndOfFrame);

    SceneObject::FlushDestroyed();
    BehaviourRunner::Compact();
    SceneManager::ProcessPendingLoad();
}

// Scenes go first, and destroys then pending are flushed before the runners are reset. Frame and
// reset hooks stay registered, so modules need not add them again.
void FrameLoop::Reset() {
    SceneManager::Reset();
    SceneObject::FlushDestroyed();
    RoutineRunner::Reset();
    BehaviourRunner::Reset();
    FrameTime::Reset();
    Application::Reset();
    loopState().fixedAccumulator = 0;
    for (auto& h : loopState().resetHooks) h();
}

bool FrameLoop::running() { return !Application::quitRequested(); }

}  // namespace Engine
