/*
 * Kills the enemy owning an entering collider; its other limbs entering later change nothing.
 */
#include "game/modes/wea/WeaDeathZone.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/modes/wea/WeaEnemy.h"

void WeaDeathZone::OnTriggerEnter(Engine::Collider& other) {
    if (WeaEnemy* enemy = other.sceneObject().GetComponentInParent<WeaEnemy>()) enemy->Die();
}
