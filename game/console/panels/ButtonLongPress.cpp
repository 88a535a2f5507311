/*
 * Turns a held press into repeated events: pointer down notes the time, and each Update past
 * longPressTime fires onLongPress until release or disabling.
 */
#include "game/console/panels/ButtonLongPress.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace TarvoGames::TarvoConsole {

void ButtonLongPress::Awake() { button = Engine::Ref<Engine::Button>(sceneObject().GetComponent<Engine::Button>()); }

void ButtonLongPress::OnPointerDown(Engine::PointerEventData&) {
    Engine::Button* b = button.get();
    if (b && !b->IsInteractable()) return;
    lastTimePressed = Engine::Time::realtimeSinceStartup();
    clicking = true;
}

void ButtonLongPress::OnPointerUp(Engine::PointerEventData&) { clicking = false; }

void ButtonLongPress::OnDisable() { clicking = false; }

void ButtonLongPress::Update() {
    if (!clicking) return;
    const double held = Engine::Time::realtimeSinceStartup() - lastTimePressed;
    // The argument grows with the hold: with longPressTime 0.5 and sensitivity 2, a hold of 0.8
    // seconds sends 0.6.
    if (held > longPressTime) onLongPress.Invoke(sensitivity * static_cast<float>(held - longPressTime));
}

}  // namespace TarvoGames::TarvoConsole
