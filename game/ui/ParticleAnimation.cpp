#include "game/ui/ParticleAnimation.h"

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "game/ui/AnimationManager.h"

namespace TarvoGames::UI {

void ParticleAnimation::Initialize(AnimationManager& manager) {
    Engine::ParticleSystem* ps = particleSystem.get();
    if (!ps) ps = manager.GetComponent<Engine::ParticleSystem>();
    if (!ps) ps = manager.sceneObject().AddComponent<Engine::ParticleSystem>();
    particleSystem = ps;
    ps->Stop();
    // Each simulation restarts from the seed: with a new seed per restart the particles would jump about every
    // frame, so the child systems that the simulation also runs get fixed seeds too.
    std::vector<Engine::ParticleSystem*> systems;
    ps->sceneObject().GetComponentsInChildren(systems, true);
    for (Engine::ParticleSystem* s : systems) {
        s->useAutoRandomSeed = false;
        s->randomSeed = Engine::Random::Shared().NextUInt();
    }
    ps->Play();
}

float ParticleAnimation::Duration() const {
    Engine::ParticleSystem* ps = particleSystem.get();
    return ps ? ps->duration : 0.0f;
}

void ParticleAnimation::SetNormalisedTime(float t) {
    _normalizedTime = t;
    Engine::ParticleSystem* ps = particleSystem.get();
    if (!ps) return;
    float at = t * ps->duration;
    ps->Simulate(at);
    ps->SetTime(at);
}

}  // namespace TarvoGames::UI
