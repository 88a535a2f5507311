#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Guarded.h"
#include "engine/core/SceneObject.h"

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

    // Calls a hook of b through Guarded, named by the hook and b's object.
    template <typename F>
    static void Guard(Behaviour& b, const char* hook, F&& f) {
        Guarded({hook, b.sceneObject().name}, f);
    }
};

}  // namespace Engine
