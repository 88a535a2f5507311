#pragma once
#include <functional>
#include <memory>

namespace TarvoGames {

// A timer of the SDK, run on the main thread. Its owner keeps the handle and cancels it when it goes away.
struct ScheduledTask {
    enum class State { Pending, Cancelled, Completed, Faulted };
    State state = State::Pending;
    double due = 0;  // SdkClock seconds
    std::function<void()> action;

    bool pending() const { return state == State::Pending; }
};
using TaskHandle = std::shared_ptr<ScheduledTask>;

// The SDK's main-thread scheduling: timers measured on SdkClock::Seconds() and calls handed over from other
// threads, both run once a frame (after LateUpdate), plus work done at the end of each frame. Everything but
// Post is main thread only.
class SdkScheduler {
public:
    // Adds the frame hooks; once per process, repeated calls do nothing. Call it outside any frame hook.
    static void Install();

    // Runs action on the first frame at least seconds after now (never the current frame's pass).
    static TaskHandle After(double seconds, std::function<void()> action);
    // A pending task becomes cancelled; others are left as they are. Resets the handle.
    static void Cancel(TaskHandle& task);
    // From any thread: runs action on the main thread at the next pass.
    static void Post(std::function<void()> action);
    // True on the thread that installed the scheduler.
    static bool OnMainThread();

    // Heard at the end of every frame and when the engine resets, for as long as the process runs.
    static void AddEndOfFrameHandler(std::function<void()> handler);
    static void AddResetHandler(std::function<void()> handler);

    // One pass: handed-over calls, then due timers in the order they fall due. The frame hook calls it.
    static void Tick();
    // Pending timers, for tests.
    static int pendingCount();
    // Drops every timer and handed-over call (the engine's reset does this).
    static void Clear();
};

}  // namespace TarvoGames
