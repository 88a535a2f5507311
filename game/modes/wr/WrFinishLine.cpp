/*
 * Ignores colliders without a WrPlayer; for the runner it calls the listeners first, then shows
 * the confetti.
 */
#include "game/modes/wr/WrFinishLine.h"

#include "engine/physics/Collider.h"
#include "game/modes/wr/WrPlayer.h"

void WrFinishLine::OnTriggerEnter(Engine::Collider& other) {
    if (!other.sceneObject().GetComponent<WrPlayer>()) return;
    onTriggerEnter.Invoke();
    if (Engine::SceneObject* c = confettis.get()) c->SetActive(true);
}
