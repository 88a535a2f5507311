#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Material;
class UiMeshBuilder;
class UiRect;

// Something a canvas draws in its UiRect: a colour, an optional material of its own, and whether it takes
// part in UI ray casts (and so blocks touches). Adds a UiRect to its object when it has none.
class Graphic : public Behaviour, public ILayoutElement {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Drawn with this material instead of the UI's own (the overlay's graph shaders); not owned, it must
    // outlive the graphic. Its quad has texture coordinates 0 to 1 across the rectangle and the colour as
    // vertex colour.
    Material* material = nullptr;

    UiRect& rectTransform() const;
    void SetColor(Color c) { color = c; }

    // The colour a selectable lays over its target graphic (pressed, disabled); white otherwise.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    void Awake() override;

    // Adds this graphic's quads in its own rectangle's units; colour is the colour to draw with (colour, tint
    // and the alpha of interaction groups combined).
    virtual void Populate(UiMeshBuilder& builder, const Rect& rect, Color drawColor) const = 0;
    // Whether a point (own units) hits this graphic, given it is inside the rectangle.
    virtual bool HitTest(Vector2 /*localPoint*/) const { return true; }

    float MinSize(int) const override { return 0.0f; }
    float PreferredSize(int) const override { return 0.0f; }
    float FlexibleSize(int) const override { return -1.0f; }

private:
    Color tint_ = Color::white();
};

}  // namespace Engine
