#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Rect.h"

namespace Engine {

class UiRect;

enum class ScrollMovement {
    // Content goes wherever it is dragged.
    Unrestricted,
    // Content can be pulled past its edges, with resistance, and springs back when let go.
    Elastic,
    // Content stops at its edges.
    Clamped,
};

// A scroll view for long pages: dragging (or turning the wheel over it) moves content, a direct child of the
// viewport (the viewport defaults to the scroll view's own rectangle; give it a RectMask), on the allowed
// axes. When let go, content keeps moving and slows down (inertia). Content smaller than the viewport stays at
// its top-left. Positions are settled in the layout pass, after content has been sized.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<UiRect> content;
    Ref<UiRect> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    // Seconds the elastic spring takes, roughly, to bring content back.
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the speed left after one second.
    float decelerationRate = 0.135f;
    // Canvas units per wheel step.
    float scrollSensitivity = 40.0f;
    // Heard with normalizedPosition whenever content moves.
    CallbackList<Vector2> onValueChanged;

    // 0 at the left / bottom, 1 at the right / top (0 when content fits the viewport).
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = Vector2::zero(); }

    void OnDisable() override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    // Engine internals: the layout pass's step, with the unscaled frame time. Returns whether content moved.
    bool LateLayout(float dt);

private:
    UiRect* View() const;
    // Content's rectangle in the viewport's units with content at anchored position position.
    Rect ContentBounds(Vector2 position) const;
    // How far content at position must move to respect its edges.
    Vector2 Offset(Vector2 position) const;
    void SetContentPosition(Vector2 position);

    bool dragging_ = false;
    Vector2 pointerStart_, contentStart_;
    Vector2 velocity_;
    Vector2 lastPosition_;
    bool hasLast_ = false;
    Vector2 springVelocity_;
};

}  // namespace Engine
