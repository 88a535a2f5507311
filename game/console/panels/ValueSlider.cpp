/*
 * Turns drags on a text field into value steps. The field is looked up once, in Awake, on the same
 * object; without one, drags still raise onDragged.
 */
#include "game/console/panels/ValueSlider.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEventData.h"

namespace TarvoGames::TarvoConsole {

void ValueSlider::Awake() { inputField = Engine::Ref<Engine::InputField>(sceneObject().GetComponent<Engine::InputField>()); }

void ValueSlider::OnBeginDrag(Engine::PointerEventData&) {
    if (Engine::InputField* f = inputField.get()) f->DeactivateInputField();
}

// With the default 0.5, a step of 10 pixels raises 5 and one of -4 raises -2.
void ValueSlider::OnDrag(Engine::PointerEventData& data) { onDragged.Invoke(sensibility * data.delta.x); }

void ValueSlider::OnEndDrag(Engine::PointerEventData&) {
    if (Engine::InputField* f = inputField.get()) f->ActivateInputField();
}

}  // namespace TarvoGames::TarvoConsole
