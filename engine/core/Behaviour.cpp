/*
 * Delivers enable changes to a behaviour's hooks and ties its routines and its place in the
 * runner's lists to its lifetime.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/BehaviourRunner.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/SceneObject.h"

namespace Engine {

Behaviour::~Behaviour() {
    // Routines are stopped first, then Forget clears the runner's pointers to this behaviour,
    // which later passes would otherwise follow into freed memory.
    RoutineRunner::StopAll(*this);
    BehaviourRunner::Forget(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && attached() && sceneObject().activeInHierarchy(); }

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    ++enabledChanges_;
    if (!attached()) return;
    SceneObject& o = sceneObject();
    if (!o.activeInHierarchy() || destroyPending()) return;
    // enableDelivered_ keeps the hooks in pairs. It is set before OnEnable runs, so an OnEnable
    // that calls SetEnabled(false) gets its OnDisable at once; the start queued afterwards is then
    // dropped by RunStart.
    if (on && awoken_ && !enableDelivered_) {
        enableDelivered_ = true;
        BehaviourRunner::Guard(*this, "OnEnable", [&] { OnEnable(); });
        BehaviourRunner::QueueStart(*this);
    } else if (!on && enableDelivered_) {
        enableDelivered_ = false;
        BehaviourRunner::Guard(*this, "OnDisable", [&] { OnDisable(); });
    }
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    if (!sceneObject().activeInHierarchy()) return 0;  // like its owner, it would be stopped at once
    return RoutineRunner::Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) { RoutineRunner::Stop(id); }
void Behaviour::StopAllRoutines() { RoutineRunner::StopAll(*this); }

}  // namespace Engine
