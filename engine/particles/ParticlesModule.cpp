#include "engine/particles/ParticlesModule.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/core/ActiveList.h"
#include "engine/animation/AnimationModule.h"
#include "engine/assets/TemplatePool.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"

namespace Engine {

namespace {
bool installed_ = false;

Random& Seeds() {
    static Random seeds = Random::Derive("particles");
    return seeds;
}

// A level's effects pooled at most this many deep: more at once than this are made as needed.
constexpr int kMostPooled = 16;

// Counts the templates the object's components (and its children's) name in their fields.
void CountTemplates(SceneObject& o, std::unordered_map<std::string, int>& counts) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (auto& c : o.components()) {
        const TypeInfo* info = registry.Of(*c);
        if (!info) continue;
        void* self = dynamic_cast<void*>(c.get());
        info->ForEachSerializedField([&](const MemberInfo& m) {
            if (!m.type || m.type->kind != ValueKind::Template) return;
            void* owner = m.owner ? info->Upcast(self, *m.owner) : self;
            TemplateRef ref;
            if (owner && m.Get(owner, ref) && ref) ++counts[ref.path];
        });
    }
    for (Transform* child : o.transform().children()) CountTemplates(child->sceneObject(), counts);
}

bool OnlyParticles(SceneObject& o) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (auto& c : o.components()) {
        if (dynamic_cast<Transform*>(c.get())) continue;
        const TypeInfo* info = registry.Of(*c);
        if (!info || (info->name() != "ParticleSystem" && info->name() != "ParticleSystemRenderer")) return false;
    }
    for (Transform* child : o.transform().children())
        if (!OnlyParticles(child->sceneObject())) return false;
    return true;
}

// An effect that plays once and then destroys itself, made of particle systems and their renderers alone:
// all of it starts afresh when enabled again, so that a pooled copy looks as a fresh one does.
bool IsPoolableEffect(SceneObject& instance) {
    auto* root = instance.GetComponent<ParticleSystem>();
    return root && !root->looping && root->stopAction == ParticleSystemStopAction::Destroy && OnlyParticles(instance);
}

// The effects a level names get their pools at its load, as deep as the number of fields naming them (one
// effect a component at a time, and one spare).
void PrewarmEffects(Scene& scene) {
    std::unordered_map<std::string, int> counts;
    for (SceneObject* root : scene.rootObjects()) CountTemplates(*root, counts);
    for (const auto& [path, count] : counts)
        TemplatePool::Prewarm(TemplateRef{path}, std::min(count + 1, kMostPooled), IsPoolableEffect);
    // Effects that wait inactive in the scene (a win's confetti) get their room now, not when first shown.
    scene.Walk([](SceneObject& o) {
        for (const auto& c : o.components())
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) ps->Reserve();
    });
}
}  // namespace

ActiveList<ParticleSystem>& ParticlesModule::Systems() {
    static ActiveList<ParticleSystem> list;
    return list;
}

uint32_t ParticlesModule::NextAutoSeed() { return Seeds().NextUInt(); }

bool ParticlesModule::installed() { return installed_; }

void ParticlesModule::Install() {
    if (installed_) return;
    installed_ = true;
    FrameLoop::AddHook(FramePhase::LateFrame, HookOrder::ParticleUpdate, [] {
        const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
        Systems().ForEach([&](ParticleSystem& p) { p.Advance(p.useUnscaledTime ? unscaled : scaled); });
    });
    SceneManager::AddSceneLoadedListener(PrewarmEffects);
    FrameLoop::AddResetHook([] {
        Systems().Clear();
        Seeds() = Random::Derive("particles");
    });
}

void ParticlesModule::RegisterTypes(TypeRegistry& r) {
    AnimationModule::RegisterTypes(r);  // the curves; already there when start-up registers in order
    r.AddRecord<FloatRange>("Engine::FloatRange").Field("min", &FloatRange::min).Field("max", &FloatRange::max);
    r.AddRecord<ColorRange>("Engine::ColorRange").Field("min", &ColorRange::min).Field("max", &ColorRange::max);
    r.AddEnum<ParticleSimulationSpace>("Engine::ParticleSimulationSpace",
                                       {{"Local", ParticleSimulationSpace::Local}, {"World", ParticleSimulationSpace::World}});
    r.AddEnum<ParticleShape>("Engine::ParticleShape", {{"Sphere", ParticleShape::Sphere},
                                                       {"Hemisphere", ParticleShape::Hemisphere},
                                                       {"Cone", ParticleShape::Cone}});
    r.AddEnum<ParticleSystemStopAction>("Engine::ParticleSystemStopAction",
                                        {{"None", ParticleSystemStopAction::None},
                                         {"Callback", ParticleSystemStopAction::Callback},
                                         {"Disable", ParticleSystemStopAction::Disable},
                                         {"Destroy", ParticleSystemStopAction::Destroy}});
    r.Add<ParticleSystem, Behaviour>("Engine::ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("alphaOverLifetime", &ParticleSystem::alphaOverLifetime)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed)
        // The seed is an unsigned 32-bit number; data writes it as a plain number.
        .Field(
            "randomSeed", [](ParticleSystem& p) { return static_cast<double>(p.randomSeed); },
            [](ParticleSystem& p, double v) { p.randomSeed = static_cast<uint32_t>(v); })
        .Field("stopAction", &ParticleSystem::stopAction)
        .Property("time", &ParticleSystem::time, &ParticleSystem::SetTime)
        .Property("particleCount", &ParticleSystem::particleCount)
        .Method("Play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Play))
        .Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop))
        .Method("Pause", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Pause))
        .Method("Clear", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Clear));
}

}  // namespace Engine
