/*
 * Works out how many pixels a canvas unit covers, tells root canvases from nested ones, and keeps
 * a canvas registered with UiTree while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTree.h"

namespace Engine {

namespace {
uint64_t nextSequence = 1;
}  // namespace

float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-4f);
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0 || screenHeight <= 0)
        return 1.0f;
    float w = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    float h = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A geometric blend of both ratios: at match 0.5, a 2160x1920 screen against 1080x1920 has w =
    // 1 and h = 0, giving about 1.41.
    return std::exp2(w + (h - w) * t);
}

bool Canvas::isRootCanvas() const {
    // Disabled canvases above do not count, and the search goes on past them.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->sceneObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    return true;
}

void Canvas::Awake() {
    if (!GetComponent<UiRect>()) sceneObject().AddComponent<UiRect>();
}

void Canvas::OnEnable() {
    // Enabling again takes a higher number, which moves the canvas to the end of the enable order.
    enableSequence_ = nextSequence++;
    UiTree::Register(*this);
}

void Canvas::OnDisable() { UiTree::Unregister(*this); }

}  // namespace Engine
