/*
 * Connects animation to the engine in two independent steps. Install adds a frame hook that
 * advances the listed animators and a reset hook that empties their list. RegisterTypes describes
 * the curve, clip, controller, animator and timeline types to a TypeRegistry, so they can be
 * reached by name. The animator list is the state shared between the two hooks.
 */
#include "engine/animation/AnimationModule.h"

#include "engine/core/ActiveList.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Timeline.h"
#include "engine/animation/TimelineDirector.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

namespace {
// Set by the first Install and not set back by the reset hook, since the hooks are meant to be
// added once and outlive a reset of the list.
bool installed_ = false;
}

ActiveList<Animator>& AnimationModule::Animators() {
    // Built on the first call, so code that asks for the list early does not depend on the order
    // in which static objects are initialised.
    static ActiveList<Animator> list;
    return list;
}

bool AnimationModule::installed() { return installed_; }

void AnimationModule::Install() {
    // A second pass would add the frame hook again, and every listed animator would then advance
    // twice a frame: 2/60 s of animation for a 1/60 s frame.
    if (installed_) return;
    installed_ = true;
    FrameLoop::AddHook(FramePhase::Animators, HookOrder::AnimatorUpdate, [] {
        Animators().ForEach([](Animator& a) {
            // The mode is read anew for each animator on each frame, so changing updateMode takes
            // effect the next time the hook runs. Any mode other than UnscaledTime follows the
            // scaled clock.
            a.Advance(a.updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
        });
    });
    // Drops the entries left from before the reset, so the next frame does not advance them. The
    // hook itself stays and works on whatever is listed later.
    FrameLoop::AddResetHook([] { Animators().Clear(); });
}

// Types are registered from the inside out: Keyframe before the curve that holds it, the curve
// before its binding, the binding before the clip. The strings are the names data and lookups use,
// so renaming one breaks whatever refers to it, even though the C++ member still compiles.
void AnimationModule::RegisterTypes(TypeRegistry& r) {
    r.AddRecord<Keyframe>("Engine::Keyframe")
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
    // Filling keys through this field does not sort them. A clip puts its curves in order in
    // OnLoaded; a curve held elsewhere must get its keys in time order or have Sort called.
    r.AddRecord<AnimationCurve>("Engine::AnimationCurve").Field("keys", &AnimationCurve::keys);

    // A further property needs more than a name here: AnimationClip also uses the enum value as an
    // index into the nine channel slots of a track, and EvaluateTrack expects position, rotation
    // and scale in this order.
    r.AddEnum<AnimatedProperty>("Engine::AnimatedProperty",
                                {{"PositionX", AnimatedProperty::PositionX},
                                 {"PositionY", AnimatedProperty::PositionY},
                                 {"PositionZ", AnimatedProperty::PositionZ},
                                 {"RotationX", AnimatedProperty::RotationX},
                                 {"RotationY", AnimatedProperty::RotationY},
                                 {"RotationZ", AnimatedProperty::RotationZ},
                                 {"ScaleX", AnimatedProperty::ScaleX},
                                 {"ScaleY", AnimatedProperty::ScaleY},
                                 {"ScaleZ", AnimatedProperty::ScaleZ}});
    r.AddRecord<AnimationBinding>("Engine::AnimationBinding")
        .Field("path", &AnimationBinding::path)
        .Field("property", &AnimationBinding::property)
        .Field("curve", &AnimationBinding::curve);
    // An event carries all three parameters at once. The called method's argument type picks the
    // one that is passed, so the other two have no effect on that call.
    r.AddRecord<AnimationEvent>("Engine::AnimationEvent")
        .Field("time", &AnimationEvent::time)
        .Field("functionName", &AnimationEvent::functionName)
        .Field("floatParameter", &AnimationEvent::floatParameter)
        .Field("intParameter", &AnimationEvent::intParameter)
        .Field("stringParameter", &AnimationEvent::stringParameter);
    // The grouped tracks are not registered, as they are derived from curves. The length has a
    // getter and no setter for the same reason: it comes from the latest key or event, and reading
    // it groups the clip if that has not happened yet.
    r.Add<AnimationClip, Asset>("Engine::AnimationClip")
        .Field("curves", &AnimationClip::curves)
        .Field("events", &AnimationClip::events)
        .Property("length", &AnimationClip::length);

    r.AddEnum<AnimatorParameterType>("Engine::AnimatorParameterType", {{"Float", AnimatorParameterType::Float},
                                                                       {"Bool", AnimatorParameterType::Bool},
                                                                       {"Trigger", AnimatorParameterType::Trigger}});
    r.AddEnum<AnimatorConditionMode>("Engine::AnimatorConditionMode", {{"If", AnimatorConditionMode::If},
                                                                       {"IfNot", AnimatorConditionMode::IfNot},
                                                                       {"Greater", AnimatorConditionMode::Greater},
                                                                       {"Less", AnimatorConditionMode::Less},
                                                                       {"Equals", AnimatorConditionMode::Equals},
                                                                       {"NotEqual", AnimatorConditionMode::NotEqual}});
    // Holds starting values, with one field for a number and one for a flag. A Trigger has no
    // default field of its own.
    r.AddRecord<AnimatorParameter>("Engine::AnimatorParameter")
        .Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
    r.AddRecord<AnimatorCondition>("Engine::AnimatorCondition")
        .Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
    r.AddRecord<AnimatorState>("Engine::AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("loop", &AnimatorState::loop)
        .Field("speed", &AnimatorState::speed);
    // Whether a transition has an exit time, or starts from any state, is a flag of its own, so no
    // special number or state name has to carry that meaning.
    r.AddRecord<AnimatorTransition>("Engine::AnimatorTransition")
        .Field("from", &AnimatorTransition::from)
        .Field("fromAnyState", &AnimatorTransition::fromAnyState)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("duration", &AnimatorTransition::duration);
    r.Add<AnimatorController, Asset>("Engine::AnimatorController")
        .Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states)
        .Field("defaultState", &AnimatorController::defaultState)
        .Field("transitions", &AnimatorController::transitions);

    r.AddEnum<AnimatorUpdateMode>("Engine::AnimatorUpdateMode", {{"Normal", AnimatorUpdateMode::Normal},
                                                                 {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
    // The current state can be read by name but not assigned this way, as the property has no
    // setter.
    r.Add<Animator, Behaviour>("Engine::Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode)
        .Property("currentStateName", &Animator::currentStateName);

    r.AddRecord<TimelineTrack>("Engine::TimelineTrack")
        .Field("path", &TimelineTrack::path)
        .Field("component", &TimelineTrack::component)
        .Field("member", &TimelineTrack::member)
        .Field("curves", &TimelineTrack::curves);
    // The duration is a stored field that data can set, while length is read through a method and
    // cannot be written.
    r.Add<Timeline, Asset>("Engine::Timeline")
        .Field("tracks", &Timeline::tracks)
        .Field("duration", &Timeline::duration)
        .Property("length", &Timeline::length);
    r.AddEnum<DirectorUpdateMode>("Engine::DirectorUpdateMode",
                                  {{"GameTime", DirectorUpdateMode::GameTime},
                                   {"UnscaledGameTime", DirectorUpdateMode::UnscaledGameTime},
                                   {"Manual", DirectorUpdateMode::Manual}});
    // Setting time goes through SetTime, not straight into a member. Registering the methods also
    // opens them to animation events: AnimationEventMethods looks methods up by name on the
    // object's enabled behaviours, so an event named "Play" can reach a director there.
    r.Add<TimelineDirector, Behaviour>("Engine::TimelineDirector")
        .Field("timeline", &TimelineDirector::timeline)
        .Field("timeUpdateMode", &TimelineDirector::timeUpdateMode)
        .Field("playOnAwake", &TimelineDirector::playOnAwake)
        .Property("time", &TimelineDirector::time, &TimelineDirector::SetTime)
        .Property("duration", &TimelineDirector::duration)
        .Method("Play", &TimelineDirector::Play)
        .Method("Stop", &TimelineDirector::Stop)
        .Method("Evaluate", &TimelineDirector::Evaluate);
}

}  // namespace Engine
