/*
 * Describes the UI animation types to the type registry and hooks into scene loading.
 * RegisterTypes ties members to string names, split into fields, runtime fields, properties and
 * methods. Separately, Install adds PrepareScene as a listener, which walks each loaded scene and
 * calls Prepare on the managers it finds.
 */
#include "game/ui/UiAnimationModule.h"

#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/TimelineDirector.h"
#include "engine/core/CoreModule.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticlesModule.h"
#include "game/ui/AnimationManager.h"
#include "game/ui/AnimationRunner.h"
#include "game/ui/BasicAnimation.h"
#include "game/ui/BasicAnimationController.h"
#include "game/ui/ClipAnimation.h"
#include "game/ui/MinMax.h"
#include "game/ui/MultiAnimation.h"
#include "game/ui/ParticleAnimation.h"
#include "game/ui/ScaleAnimation.h"
#include "game/ui/SequencedAnimation.h"
#include "game/ui/TimelineAnimation.h"

namespace TarvoGames::UI {

using Engine::TypeRegistry;

namespace {
// Gives the name a type is registered under: MinMax becomes TarvoGames::UI::MinMax. It is plain
// text, so renaming a class in C++ does not change it.
std::string Full(const char* name) { return std::string("TarvoGames::UI::") + name; }
}  // namespace

void UiAnimationModule::Install() {
    // Lasts for the process; without it a second call would add the listener again and each scene
    // would be prepared twice.
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::SceneManager::AddSceneLoadedListener(PrepareScene);
}

void UiAnimationModule::PrepareScene(Engine::Scene& scene) {
    scene.Walk([](Engine::SceneObject& o) {
        // The cast gives null for other kinds of component, which are skipped, and also accepts
        // classes derived from AnimationManager.
        for (const auto& c : o.components())
            if (auto* m = dynamic_cast<AnimationManager*>(c.get())) m->Prepare();
    });
}

void UiAnimationModule::RegisterTypes(TypeRegistry& r) {
    // The engine's types go first because the entries below build on them, as the base Behaviour
    // and as the curves, clips, directors and particle systems held in fields.
    Engine::CoreModule::RegisterTypes(r);
    Engine::AnimationModule::RegisterTypes(r);
    Engine::ParticlesModule::RegisterTypes(r);

    // The interfaces are registered before the classes that name them as their base.
    r.Add<IAnimation>(Full("IAnimation")).Abstract();
    r.Add<IAnimationController>(Full("IAnimationController")).Abstract();
    r.Add<BasicAnimationController, IAnimationController>(Full("BasicAnimationController"));
    // Comes ahead of SequencedAnimation, whose mappings are a list of these.
    r.AddRecord<MinMax>(Full("MinMax")).Field("min", &MinMax::min).Field("max", &MinMax::max);

    // A runtime field holds what the code fills in, not a setting from data: root is written by
    // Initialize.
    r.Add<BasicAnimation, IAnimation>(Full("BasicAnimation")).RuntimeField("root", &BasicAnimation::root);
    // The curves are the settings here; duration is derived from them in Initialize, so it is a
    // runtime field.
    r.Add<ScaleAnimation, IAnimation>(Full("ScaleAnimation"))
        .Field("XScale", &ScaleAnimation::XScale)
        .Field("YScale", &ScaleAnimation::YScale)
        .Field("ZScale", &ScaleAnimation::ZScale)
        .RuntimeField("duration", &ScaleAnimation::duration)
        .RuntimeField("normalizedTime", &ScaleAnimation::normalizedTime)
        .RuntimeField("root", &ScaleAnimation::root);
    r.Add<ClipAnimation, IAnimation>(Full("ClipAnimation"))
        .Field("animationClip", &ClipAnimation::animationClip)
        .Field("playBackward", &ClipAnimation::playBackward)
        .Field("speed", &ClipAnimation::speed)
        .RuntimeField("manager", &ClipAnimation::manager)
        .RuntimeField("_normalizedTime", &ClipAnimation::_normalizedTime);
    r.Add<TimelineAnimation, IAnimation>(Full("TimelineAnimation"))
        .Field("playableDirector", &TimelineAnimation::playableDirector);
    r.Add<ParticleAnimation, IAnimation>(Full("ParticleAnimation"))
        .Field("particleSystem", &ParticleAnimation::particleSystem);
    r.Add<MultiAnimation, IAnimation>(Full("MultiAnimation"))
        .Field("animations", &MultiAnimation::animations)
        .RuntimeField("normalizedTime", &MultiAnimation::normalizedTime);
    // The children are the setting; the slices are worked out from them, and Initialize overwrites
    // whatever mappings held.
    r.Add<SequencedAnimation, IAnimation>(Full("SequencedAnimation"))
        .Field("animations", &SequencedAnimation::animations)
        .RuntimeField("normalizedTime", &SequencedAnimation::normalizedTime)
        .RuntimeField("mappings", &SequencedAnimation::mappings);

    using M = AnimationManager;
    // NormalisedTime is a property so that a write goes through the setter and poses the animation
    // instead of just storing a number. Duration, IsValid and isPlaying have a getter only. Play
    // is overloaded, so its cast picks the version without arguments; a bare member pointer would
    // be ambiguous.
    r.Add<M, Engine::Behaviour>(Full("AnimationManager"))
        .Field("OnAnimationStart", &M::OnAnimationStart)
        .Field("OnAnimationEnd", &M::OnAnimationEnd)
        .Field("OnBackwardAnimationStart", &M::OnBackwardAnimationStart)
        .Field("OnBackwardAnimationEnd", &M::OnBackwardAnimationEnd)
        .Field("animationType", &M::animationType)
        .Field("animationController", &M::animationController)
        .Field("playAtStart", &M::playAtStart)
        .Field("startNormalisedTime", &M::startNormalisedTime)
        .Field("interactableWhenAnimating", &M::interactableWhenAnimating)
        .Field("blocksRaycastWhenAnimating", &M::blocksRaycastWhenAnimating)
        .Property("NormalisedTime", &M::NormalisedTime, &M::SetNormalisedTime)
        .Property("Duration", &M::Duration)
        .Property("IsValid", &M::IsValid)
        .Property("isPlaying", &M::isPlaying)
        .Method("Play", static_cast<void (M::*)()>(&M::Play))
        .Method("PlayBackwards", &M::PlayBackwards)
        .Method("Stop", &M::Stop);
    r.Add<AnimationRunner, Engine::Behaviour>(Full("AnimationRunner"));
}

}  // namespace TarvoGames::UI
