#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace Engine {

// Engine internal: the routines started on behaviours, resumed once a frame.
class RoutineRunner {
public:
    static RoutineId Start(Behaviour& owner, Routine routine);
    static void Stop(RoutineId id);
    static void StopAll(const Behaviour& owner);
    static void ResumeDue();
    static int runningCount();
    static void Reset();
};

}  // namespace Engine
