/*
 * Names the puzzle mode's components, their fields and their methods to the type registry, and
 * offers the autoplay system a bot for scenes that hold a WpLevel. The two steps share no state.
 */
#include "game/modes/wp/WpModule.h"

#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Autoplay.h"
#include "game/modes/wp/WpAutoplay.h"
#include "game/modes/wp/WpBomb.h"
#include "game/modes/wp/WpCage.h"
#include "game/modes/wp/WpEnemy.h"
#include "game/modes/wp/WpLevel.h"
#include "game/modes/wp/WpRock.h"
#include "game/modes/wp/WpVictim.h"

using Engine::Behaviour;

void WpModule::RegisterTypes(Engine::TypeRegistry& r) {
    // onDeath is left out: WpLevel::Awake subscribes to it in code, so it needs no name here.
    r.Add<WpEnemy, Behaviour>("WpEnemy")
        .Method("OnInGameEnter", &WpEnemy::OnInGameEnter)
        .Method("Die", &WpEnemy::Die)
        .Method("Lose", &WpEnemy::Lose);
    // enemiesDead has a getter alone, so it can be read by name but not set.
    r.Add<WpLevel, Behaviour>("WpLevel")
        .Field("onWin", &WpLevel::onWin)
        .Field("confettis", &WpLevel::confettis)
        .Property("enemiesDead", &WpLevel::enemiesDead)
        .Method("OnEnemyDeath", &WpLevel::OnEnemyDeath)
        .Method("OnWinEnter", &WpLevel::OnWinEnter);
    // Required applies to explosionFX and MinCount to enemies, the field named just before each.
    r.Add<WpBomb, Whippable>("WpBomb")
        .Field("explosionFX", &WpBomb::explosionFX)
        .Required()
        .Field("enemies", &WpBomb::enemies)
        .MinCount(2);
    r.Add<WpRock, Behaviour>("WpRock").Field("hitFX", &WpRock::hitFX).Required();
    r.Add<WpCage, Behaviour>("WpCage").Method("Fall", &WpCage::Fall);
    r.Add<WpVictim, Behaviour>("WpVictim").Method("OnWinEnter", &WpVictim::OnWinEnter);
}

void WpModule::Install() {
    Engine::Autoplay::Register({"puzzle", [] { return !Engine::SceneManager::FindComponents<WpLevel>().empty(); },
                                [] { WpAutoplay::Install(); }});
}
