/*
 * Ties puppets to the frame loop and describes the ragdoll types to the type registry.
 * Puppet::OnEnable calls Install and then joins the shared list, which the frame hooks walk until
 * OnDisable takes the puppet off it. Within a frame, one hook captures the animated pose and may
 * show the bodies on the bones, and a later one puts the animated pose back.
 */
#include "engine/ragdoll/RagdollModule.h"

#include "engine/core/ActiveList.h"
#include "engine/animation/AnimationModule.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/FallBehaviour.h"
#include "engine/ragdoll/PinningBehaviour.h"
#include "engine/ragdoll/Puppet.h"

namespace Engine {

namespace {
// Nothing here sets it back to false, so emptying the list on a reset does not make a later
// Install add the hooks again.
bool installed_ = false;
}

// The list is built on the first call, so it does not depend on the order in which static objects
// are initialised.
ActiveList<Puppet>& RagdollModule::Puppets() {
    static ActiveList<Puppet> list;
    return list;
}

bool RagdollModule::installed() { return installed_; }

void RagdollModule::Install() {
    if (installed_) return;
    // Set ahead of the calls below, so a call that came back here while they run would return at
    // once.
    installed_ = true;
    // The animators' hook first, so that ours runs after it in the same phase.
    AnimationModule::Install();
    PhysicsModule::Install();
    // The pose captured here is the one the puppets' next fixed steps drive towards.
    FrameLoop::AddHook(FramePhase::Animators, HookOrder::PuppetCapture, [] { Puppets().ForEach([](Puppet& p) { p.CaptureAndShow(); }); });
    FrameLoop::AddHook(FramePhase::EndOfFrame, HookOrder::PuppetRestore, [] { Puppets().ForEach([](Puppet& p) { p.RestoreAnimatedPose(); }); });
    FrameLoop::AddResetHook([] { Puppets().Clear(); });
}

void RagdollModule::RegisterTypes(TypeRegistry& r) {
    PhysicsModule::RegisterTypes(r);  // the bodies; already there when start-up registers in order
    r.AddEnum<PuppetMode>("Engine::PuppetMode", {{"Active", PuppetMode::Active}, {"Kinematic", PuppetMode::Kinematic}});
    r.AddRecord<PuppetMuscle>("Engine::PuppetMuscle")
        .Field("body", &PuppetMuscle::body)
        .Field("target", &PuppetMuscle::target);
    // The behaviour's scales, the captured poses and the sleep records are left out, as the puppet
    // works them out while it runs.
    r.Add<Puppet, Behaviour>("Engine::Puppet")
        .Field("muscles", &Puppet::muscles)
        .Field("mode", &Puppet::mode)
        .Field("pinWeight", &Puppet::pinWeight)
        .Field("muscleWeight", &Puppet::muscleWeight)
        .Field("targetRoot", &Puppet::targetRoot)
        .Field("canSleep", &Puppet::canSleep)
        .Field("sleepDelay", &Puppet::sleepDelay)
        .Field("wakeDistance", &Puppet::wakeDistance)
        .Field("wakeAngle", &Puppet::wakeAngle);
    r.AddEnum<PuppetState>("Engine::PuppetState", {{"Pinned", PuppetState::Pinned},
                                                   {"Unpinned", PuppetState::Unpinned},
                                                   {"GetUp", PuppetState::GetUp}});
    // state is a property, so writing it goes through SetState and also restarts the timers and
    // applies the weights.
    r.Add<PinningBehaviour, Behaviour>("Engine::PinningBehaviour")
        .Field("puppet", &PinningBehaviour::puppet)
        .Field("canGetUp", &PinningBehaviour::canGetUp)
        .Field("unpinnedMuscleWeight", &PinningBehaviour::unpinnedMuscleWeight)
        .Field("restSpeed", &PinningBehaviour::restSpeed)
        .Field("restTime", &PinningBehaviour::restTime)
        .Field("getUpTime", &PinningBehaviour::getUpTime)
        .Field("knockOutDistance", &PinningBehaviour::knockOutDistance)
        .Property("state", &PinningBehaviour::state, &PinningBehaviour::SetState)
        .Method("SetState", &PinningBehaviour::SetState);
    r.Add<FallBehaviour, Behaviour>("Engine::FallBehaviour")
        .Field("pinning", &FallBehaviour::pinning)
        .Method("Activate", &FallBehaviour::Activate);
}

}  // namespace Engine
