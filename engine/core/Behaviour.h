#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace Engine {

class Collider;
struct Collision;
class Routine;

// Identifies a started routine for StopRoutine; 0 is none.
using RoutineId = uint64_t;

// A component with an enabled flag and the frame hooks. Hooks of inactive objects and disabled behaviours
// do not run. Awake runs once, when the object is first active; Start once, before the first Update.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    // OnEnable / OnDisable follow when the object is active in the hierarchy.
    void SetEnabled(bool on);
    // Grows each time any behaviour is enabled or disabled: what was read from enabled flags still holds
    // while it stays.
    static int64_t enabledChanges() { return enabledChanges_; }
    bool isActiveAndEnabled() const;

    // Runs the routine now up to its first wait; it ends when this behaviour is destroyed or its object is
    // deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Lifecycle state, for the engine and tests.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    // False for a kind whose per-frame hooks do nothing (SkipFramePasses).
    bool runsFramePasses() const { return framePasses_; }

protected:
    // For a kind whose Update, LateUpdate and FixedUpdate do nothing (made final there): the frame's passes
    // pass it by without a call.
    void SkipFramePasses() { framePasses_ = false; }

private:
    friend class SceneObject;
    friend class BehaviourRunner;
    bool framePasses_ = true;
    bool enabled_ = true;
    static inline int64_t enabledChanges_ = 0;
    bool awoken_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    int32_t runSlot_ = -1;  // index in the runner's list of started behaviours
};

}  // namespace Engine
