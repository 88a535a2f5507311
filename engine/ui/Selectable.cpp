/*
 * Pointer events only record whether the control is held; SyncVisuals turns that into a tint, with
 * disabled winning over pressed.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InteractionGroup.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && InteractionGroup::For(sceneObject()).interactable;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Drops a press in progress, so enabling again does not start pressed.
void Selectable::OnDisable() {
    pressed_ = false;
    if (Graphic* g = targetGraphic.get()) g->SetTint(Color::white());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

// Cleared without asking IsInteractable, so a control switched off mid-press is still released.
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Selectable::SyncVisuals() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (!IsInteractable()) g->SetTint(disabledColor);
    else if (pressed_) g->SetTint(pressedColor);
    else g->SetTint(normalColor);
}

}  // namespace Engine
