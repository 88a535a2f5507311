#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"

namespace Engine {

class Graphic;

// One element found by a UI ray cast.
struct RaycastResult {
    Ref<SceneObject> object;
    Ref<Graphic> graphic;
    // The root canvas's sorting order, and the element's place in drawing order (larger is drawn later).
    int sortingOrder = 0;
    int depth = 0;
    Vector2 screenPosition;
};

// The pointer as the UI's event handlers see it, positions in pixels from the bottom-left. One object serves
// a whole press, from down to up.
struct PointerEventData {
    Vector2 position;
    // Movement since the last event.
    Vector2 delta;
    Vector2 pressPosition;
    // Wheel or trackpad movement of a scroll event (y up is away from the user).
    Vector2 scrollDelta;
    // The top-most element under the pointer at this event.
    RaycastResult pointerCurrentRaycast;
    // The element under the pointer when it went down.
    RaycastResult pointerPressRaycast;
    // The object handling the press (down, up, click), and the one being dragged.
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> pointerDrag;
    bool dragging = false;
    // Cleared when a drag starts from another object, or when the press moves to a scroll view: no click then.
    bool eligibleForClick = false;
    // Whether a drag starts only after the pointer moved the drag threshold; a handler may clear it when the
    // drag is about to be possible (a slider follows at once).
    bool useDragThreshold = true;
    // Set by a handler that wants the event to stop; informative only.
    bool used = false;
};

}  // namespace Engine
