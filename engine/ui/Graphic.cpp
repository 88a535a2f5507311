/*
 * Guarantees that a graphic has a UiRect: rectTransform adds one when it finds none, and Awake
 * calls it early for that effect.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace Engine {

UiRect& Graphic::rectTransform() const {
    UiRect* r = GetComponent<UiRect>();
    if (!r) r = sceneObject().AddComponent<UiRect>();
    return *r;
}

void Graphic::Awake() { rectTransform(); }

}  // namespace Engine
