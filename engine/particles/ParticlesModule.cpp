#include "engine/particles/ParticlesModule.h"

#include "engine/core/ActiveList.h"
#include "engine/animation/AnimationModule.h"
#include "engine/core/FrameLoop.h"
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
