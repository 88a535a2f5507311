#include "game/console/panels/DebuggableJoystickGUI.h"

#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace TarvoGames::TarvoConsole {

void DebuggableJoystickGUI::OnPointerDown(Engine::PointerEventData& data) {
    const Engine::UiRect* b = Background.get();
    if (!b || !b->ContainsScreenPoint(data.position)) return;
    held_ = true;
    Follow(data.position);
}

void DebuggableJoystickGUI::OnInitializePotentialDrag(Engine::PointerEventData& data) {
    // The knob follows the finger at once, not after the drag threshold.
    if (held_) data.useDragThreshold = false;
}

void DebuggableJoystickGUI::OnBeginDrag(Engine::PointerEventData&) {}

void DebuggableJoystickGUI::OnDrag(Engine::PointerEventData& data) {
    if (held_) Follow(data.position);
}

void DebuggableJoystickGUI::OnEndDrag(Engine::PointerEventData&) { Release(); }

void DebuggableJoystickGUI::OnPointerUp(Engine::PointerEventData&) { Release(); }

void DebuggableJoystickGUI::OnDisable() {
    if (held_) Release();
}

void DebuggableJoystickGUI::Follow(Engine::Vector2 screenPoint) {
    Engine::UiRect* b = Background.get();
    Engine::UiRect* k = Knob.get();
    if (!b || !k) return;
    // Travel on the screen, in pixels, so that a scaled canvas moves the knob under the finger.
    const Engine::Rect bs = b->screenRect(), ks = k->screenRect();
    const float travelX = (bs.width - ks.width) * 0.5f, travelY = (bs.height - ks.height) * 0.5f;
    if (travelX <= 0.0f || travelY <= 0.0f) return;
    const Engine::Vector3 centre = b->transform().position();
    Engine::Vector2 p((screenPoint.x - centre.x) / travelX, (screenPoint.y - centre.y) / travelY);
    if (p.magnitude() > 1.0f) p = p / p.magnitude();
    PointPosition.value = p;
    // The knob is a child of the background, placed in the background's own units.
    const Engine::Rect br = b->rect(), kr = k->rect();
    k->anchoredPosition = Engine::Vector2(offset * p.x * (br.width - kr.width) * 0.5f,
                                          offset * p.y * (br.height - kr.height) * 0.5f);
    UpdateValue(PointPosition);
}

void DebuggableJoystickGUI::Release() {
    held_ = false;
    PointPosition = JoystickData{};
    if (Engine::UiRect* k = Knob.get()) k->anchoredPosition = Engine::Vector2(0, 0);
    UpdateValue(PointPosition);
}

}  // namespace TarvoGames::TarvoConsole
