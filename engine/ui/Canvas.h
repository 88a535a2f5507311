#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace Engine {

enum class CanvasScaleMode {
    // One canvas unit is scaleFactor pixels.
    ConstantPixelSize,
    // Units are scaled so that referenceResolution fits the screen, matched between width and height.
    ScaleWithScreenSize,
};

// The root of a UI hierarchy, laid over the whole screen (its UiRect is driven: it covers the screen in
// canvas units, with its pivot on the screen in pixels). Root canvases draw after the 3D scene in ascending
// sortingOrder (equal orders in the order they were enabled), later ones over earlier ones. A canvas under
// another canvas draws and lays out as part of that one; disabling it hides its hierarchy. Adds a UiRect to
// its object when it has none.
class Canvas : public Behaviour {
public:
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    // 0 matches the reference width, 1 its height, values between blend the two (logarithmically).
    float matchWidthOrHeight = 0.5f;
    // Pixels per unit for ConstantPixelSize.
    float scaleFactor = 1.0f;

    // Pixels per canvas unit for a screen of that size.
    float ScaleFor(int screenWidth, int screenHeight) const;
    // Of the last layout (1 before it).
    float currentScale() const { return currentScale_; }
    // No enabled canvas above it.
    bool isRootCanvas() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Engine internals: the enabled canvases, in the order they were enabled.
    uint64_t enableSequence() const { return enableSequence_; }

private:
    friend class UiTree;
    float currentScale_ = 1.0f;
    uint64_t enableSequence_ = 0;
};

}  // namespace Engine
