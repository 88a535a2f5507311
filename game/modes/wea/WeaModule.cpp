/*
 * Describes the enemy-attack components to the type registry and offers the mode's bot to
 * Autoplay. RegisterTypes ties each class to a string name, its base and the members that can be
 * reached by name. Install is separate and touches no type: it only hands over two callbacks.
 */
#include "game/modes/wea/WeaModule.h"

#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Autoplay.h"
#include "game/modes/wea/WeaAutoplay.h"
#include "game/modes/wea/WeaDeathZone.h"
#include "game/modes/wea/WeaEnemy.h"
#include "game/modes/wea/WeaLevel.h"
#include "game/modes/wea/WeaLastKill.h"
#include "game/modes/wea/WeaLevelStep.h"
#include "game/modes/wea/WeaPlayer.h"
#include "game/modes/wea/WeaTapHint.h"

using Engine::Behaviour;

// In these chains Required() applies to the Field just before it, so a new Field must not be put
// between the two.
void WeaModule::RegisterTypes(Engine::TypeRegistry& r) {
    // Registered by name alone: its path positioner is found in Awake, so there is no field to
    // set.
    r.Add<WeaPlayer, Behaviour>("WeaPlayer");
    r.Add<WeaTapHint, Behaviour>("WeaTapHint")
        .Field("height", &WeaTapHint::height)
        .Field("pulseRate", &WeaTapHint::pulseRate)
        .Field("pulseSize", &WeaTapHint::pulseSize);
    r.Add<WeaLastKill, Behaviour>("WeaLastKill").Field("onLastKill", &WeaLastKill::onLastKill);
    // onStepCompleted is left out, unlike WeaLevel's onWin, so the registry offers no way to reach
    // it by name.
    r.Add<WeaLevelStep, Behaviour>("WeaLevelStep")
        .Field("splinePosition", &WeaLevelStep::splinePosition)
        .Field("camPointRef", &WeaLevelStep::camPointRef)
        .Required()
        .Property("SplinePosition", &WeaLevelStep::SplinePosition)
        .Method("OnLevelStepStart", &WeaLevelStep::OnLevelStepStart)
        .Method("LookAtEnemy", &WeaLevelStep::LookAtEnemy)
        .Method("OnEnemyDeath", &WeaLevelStep::OnEnemyDeath);
    // currentStepIndex goes in as a Property over a const getter, which exposes the index for
    // reading and leaves its changes to the level.
    r.Add<WeaLevel, Behaviour>("WeaLevel")
        .Field("player", &WeaLevel::player)
        .Required()
        .Field("onWin", &WeaLevel::onWin)
        .Field("confettis", &WeaLevel::confettis)
        .Field("whipControllerRef", &WeaLevel::whipControllerRef)
        .Required()
        .Property("currentStepIndex", &WeaLevel::currentStepIndex)
        .Method("OnInGameEnter", &WeaLevel::OnInGameEnter)
        .Method("OnStepCompleted", &WeaLevel::OnStepCompleted)
        .Method("TriggerWin", &WeaLevel::TriggerWin);
    // The base given here is Whippable, where the other types in this function name Behaviour; it
    // has to match the C++ base.
    r.Add<WeaEnemy, Whippable>("WeaEnemy")
        .Field("hangUpLimb", &WeaEnemy::hangUpLimb)
        .Required()
        .Field("ejectionForce", &WeaEnemy::ejectionForce)
        .Field("playerTransformRef", &WeaEnemy::playerTransformRef)
        .Required()
        .Property("dead", &WeaEnemy::dead)
        .Property("health", &WeaEnemy::health)
        .Method("WalkTowardsPlayer", &WeaEnemy::WalkTowardsPlayer)
        .Method("Die", &WeaEnemy::Die);
    r.Add<WeaDeathZone, Behaviour>("WeaDeathZone");
}

void WeaModule::Install() {
    // Passing lambdas leaves the scene search and the bot's start to the moment Autoplay calls
    // them; a scene qualifies with at least one WeaLevel.
    Engine::Autoplay::Register({"enemy-attack",
                                [] { return !Engine::SceneManager::FindComponents<WeaLevel>().empty(); },
                                [] { WeaAutoplay::Install(); }});
}
