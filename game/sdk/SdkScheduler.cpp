#include "game/sdk/SdkScheduler.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "game/sdk/SdkClock.h"

namespace TarvoGames {

namespace {
struct SchedulerState {
    bool installed = false;
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<TaskHandle> tasks;  // in the order they were made
    std::vector<TaskHandle> due;    // scratch for one pass
    std::mutex postMutex;
    std::vector<std::function<void()>> posted;
    std::vector<std::function<void()>> running;  // scratch for one pass
    // Deques, so a handler added while the list runs leaves the running one in place.
    std::deque<std::function<void()>> endOfFrame, reset;
};
SchedulerState& S() {
    static SchedulerState s;
    return s;
}

void RunGuarded(const std::function<void()>& action, ScheduledTask* task) {
    try {
        action();
        if (task) task->state = ScheduledTask::State::Completed;
    } catch (const std::exception& e) {
        if (task) task->state = ScheduledTask::State::Faulted;
        Engine::Log::Error(std::string("[Madrigo] a scheduled call failed: ") + e.what());
    } catch (...) {
        if (task) task->state = ScheduledTask::State::Faulted;
        Engine::Log::Error("[Madrigo] a scheduled call failed");
    }
}
}  // namespace

void SdkScheduler::Install() {
    auto& s = S();
    if (s.installed) return;
    s.installed = true;
    s.mainThread = std::this_thread::get_id();
    s.tasks.reserve(16);
    s.due.reserve(16);
    s.posted.reserve(16);
    s.running.reserve(16);
    Engine::FrameLoop::AddHook(Engine::FramePhase::LateFrame, [] { Tick(); });
    Engine::FrameLoop::AddHook(Engine::FramePhase::EndOfFrame, [] {
        auto& list = S().endOfFrame;
        for (size_t i = 0; i < list.size(); ++i) RunGuarded(list[i], nullptr);
    });
    Engine::FrameLoop::AddResetHook([] {
        Clear();
        auto& list = S().reset;
        for (size_t i = 0; i < list.size(); ++i) RunGuarded(list[i], nullptr);
    });
}

TaskHandle SdkScheduler::After(double seconds, std::function<void()> action) {
    auto task = std::make_shared<ScheduledTask>();
    task->due = SdkClock::Current().Seconds() + seconds;
    task->action = std::move(action);
    S().tasks.push_back(task);
    return task;
}

void SdkScheduler::Cancel(TaskHandle& task) {
    if (task && task->pending()) {
        task->state = ScheduledTask::State::Cancelled;
        task->action = nullptr;
    }
    task.reset();
}

void SdkScheduler::Post(std::function<void()> action) {
    std::lock_guard lock(S().postMutex);
    S().posted.push_back(std::move(action));
}

bool SdkScheduler::OnMainThread() { return std::this_thread::get_id() == S().mainThread; }

void SdkScheduler::AddEndOfFrameHandler(std::function<void()> handler) { S().endOfFrame.push_back(std::move(handler)); }
void SdkScheduler::AddResetHandler(std::function<void()> handler) { S().reset.push_back(std::move(handler)); }

void SdkScheduler::Tick() {
    auto& s = S();
    {
        std::lock_guard lock(s.postMutex);
        std::swap(s.running, s.posted);
    }
    for (auto& action : s.running) RunGuarded(action, nullptr);
    s.running.clear();

    // Timers made by the ones that run now wait for a later pass.
    const double now = SdkClock::Current().Seconds() + 1e-9;
    s.due.clear();
    std::erase_if(s.tasks, [&](const TaskHandle& t) {
        if (!t->pending()) return true;
        if (t->due > now) return false;
        s.due.push_back(t);
        return true;
    });
    std::stable_sort(s.due.begin(), s.due.end(), [](const TaskHandle& a, const TaskHandle& b) { return a->due < b->due; });
    for (auto& t : s.due) {
        if (!t->pending()) continue;  // cancelled by one that ran before it
        auto action = std::move(t->action);
        RunGuarded(action, t.get());
    }
    s.due.clear();
}

int SdkScheduler::pendingCount() {
    return static_cast<int>(std::count_if(S().tasks.begin(), S().tasks.end(), [](auto& t) { return t->pending(); }));
}

void SdkScheduler::Clear() {
    auto& s = S();
    for (auto& t : s.tasks)
        if (t->pending()) t->state = ScheduledTask::State::Cancelled;
    s.tasks.clear();
    std::lock_guard lock(s.postMutex);
    s.posted.clear();
}

}  // namespace TarvoGames
