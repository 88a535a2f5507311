#include "game/sdk/SdkScheduler.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Guarded.h"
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
    size_t runningDue = 0;          // the entry of due whose action runs now
    // Tasks that have run and that no owner holds any more, for After to reuse: a timer that sets itself
    // again (the reachability check) then allocates nothing.
    std::vector<TaskHandle> spare;
    std::mutex postMutex;
    std::vector<std::function<void()>> posted;
    std::vector<std::function<void()>> running;  // scratch for one pass
    // Deques, so a handler added while the list runs leaves the running one in place.
    std::deque<std::function<void()>> endOfFrame, reset;
};
constexpr size_t kSpareTasks = 16;

SchedulerState& schedulerState() {
    static SchedulerState s;
    return s;
}

void RunGuarded(const std::function<void()>& action, ScheduledTask* task) {
    bool done = Engine::Guarded({"scheduled call", "Madrigo"}, action);
    if (task) task->state = done ? ScheduledTask::State::Completed : ScheduledTask::State::Faulted;
}
}  // namespace

void SdkScheduler::Install() {
    auto& s = schedulerState();
    if (s.installed) return;
    s.installed = true;
    s.mainThread = std::this_thread::get_id();
    s.tasks.reserve(16);
    s.due.reserve(16);
    s.spare.reserve(kSpareTasks);
    s.posted.reserve(16);
    s.running.reserve(16);
    Engine::FrameLoop::AddHook(Engine::FramePhase::LateFrame, Engine::HookOrder::Game, [] { Tick(); });
    Engine::FrameLoop::AddHook(Engine::FramePhase::EndOfFrame, Engine::HookOrder::Game, [] {
        auto& list = schedulerState().endOfFrame;
        for (size_t i = 0; i < list.size(); ++i) RunGuarded(list[i], nullptr);
    });
    Engine::FrameLoop::AddResetHook([] {
        Clear();
        auto& list = schedulerState().reset;
        for (size_t i = 0; i < list.size(); ++i) RunGuarded(list[i], nullptr);
    });
}

TaskHandle SdkScheduler::After(double seconds, std::function<void()> action) {
    auto& s = schedulerState();
    TaskHandle task;
    if (!s.spare.empty()) {
        task = std::move(s.spare.back());
        s.spare.pop_back();
    } else {
        // A timer that sets itself again from its own action, its handle dropped: its task (or one that ran
        // before it in this pass) is free already, and the pass leaves it alone once taken.
        for (size_t i = 0; i < s.due.size() && i <= s.runningDue && !task; ++i) {
            if (s.due[i] && s.due[i].use_count() == 1 && !s.due[i]->action) task = std::move(s.due[i]);
        }
        if (!task) task = std::make_shared<ScheduledTask>();
    }
    *task = ScheduledTask{};
    task->due = SdkClock::Current().Seconds() + seconds;
    task->action = std::move(action);
    s.tasks.push_back(task);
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
    std::lock_guard lock(schedulerState().postMutex);
    schedulerState().posted.push_back(std::move(action));
}

bool SdkScheduler::OnMainThread() { return std::this_thread::get_id() == schedulerState().mainThread; }

void SdkScheduler::AddEndOfFrameHandler(std::function<void()> handler) { schedulerState().endOfFrame.push_back(std::move(handler)); }
void SdkScheduler::AddResetHandler(std::function<void()> handler) { schedulerState().reset.push_back(std::move(handler)); }

void SdkScheduler::Tick() {
    auto& s = schedulerState();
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
    // A stable insertion sort: std::stable_sort takes a buffer from the heap, and a pass has few due timers.
    for (size_t i = 1; i < s.due.size(); ++i)
        for (size_t j = i; j > 0 && s.due[j]->due < s.due[j - 1]->due; --j) std::swap(s.due[j], s.due[j - 1]);
    for (s.runningDue = 0; s.runningDue < s.due.size(); ++s.runningDue) {
        ScheduledTask* t = s.due[s.runningDue].get();
        if (!t->pending()) continue;  // cancelled by one that ran before it
        auto action = std::move(t->action);
        t->action = nullptr;
        const bool done = Engine::Guarded({"scheduled call", "Madrigo"}, action);
        // Unless After took the task for a new timer meanwhile.
        if (s.due[s.runningDue]) t->state = done ? ScheduledTask::State::Completed : ScheduledTask::State::Faulted;
    }
    s.runningDue = 0;
    for (auto& t : s.due)
        if (t && t.use_count() == 1 && s.spare.size() < kSpareTasks) s.spare.push_back(std::move(t));
    s.due.clear();
}

int SdkScheduler::pendingCount() {
    return static_cast<int>(std::count_if(schedulerState().tasks.begin(), schedulerState().tasks.end(), [](auto& t) { return t->pending(); }));
}

void SdkScheduler::Clear() {
    auto& s = schedulerState();
    for (auto& t : s.tasks)
        if (t->pending()) t->state = ScheduledTask::State::Cancelled;
    s.tasks.clear();
    std::lock_guard lock(s.postMutex);
    s.posted.clear();
}

}  // namespace TarvoGames
