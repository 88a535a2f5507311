#pragma once
#include <vector>

#include "engine/core/Behaviour.h"

namespace Engine {

// Engine internal: the started behaviours in the order they started, and those waiting for Start.
// Lists keep their capacity and are compacted at the end of the frame, so steady frames allocate nothing.
class BehaviourRunner {
public:
    static void QueueStart(Behaviour& b);
    static void Forget(Behaviour& b);
    static void RunStart();
    static void RunUpdate();
    static void RunLateUpdate();
    static void RunFixedUpdate();
    static void BroadcastFocus(bool focused);
    static void BroadcastPause(bool paused);
    static void Compact();
    static void Reset();
    static int startedCount();

    // Calls a hook and turns an escaping exception into an error line naming the hook and object.
    template <typename F>
    static void Guard(Behaviour& b, const char* hook, F&& f);

private:
    static void ReportException(Behaviour& b, const char* hook, const char* what);
};

template <typename F>
void BehaviourRunner::Guard(Behaviour& b, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportException(b, hook, e.what());
    } catch (...) {
        ReportException(b, hook, "unknown exception");
    }
}

}  // namespace Engine
