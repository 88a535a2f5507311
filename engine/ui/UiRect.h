#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Transform;

// The rectangle of a UI element, a component next to the object's Transform (the Transform keeps the
// hierarchy, so child order is drawing order, and its scale and rotation apply to what is drawn).
//
// Within the parent's rectangle the anchors (fractions of the parent, y up) mark a region; the rectangle is
// that region grown by sizeDelta, with its pivot (a fraction of its own size) placed anchoredPosition away
// from the anchors' reference point. offsetMin / offsetMax are the same placement seen as the distances of
// the bottom-left and top-right corners from the anchors' corners. Values are canvas units.
//
// The layout pass (each frame, after LateUpdate) computes rect() and writes the Transform's local x and y
// (the pivot in the parent's space); a root canvas sits with its pivot on the screen, in pixels. Moving the
// Transform yourself (a tween, SetParent keeping the world place) is taken back into anchoredPosition by the
// next layout, unless a layout group places this rectangle or these fields were set since that layout
// (the fields win then).
//
// Data sets anchorMin, anchorMax, pivot, anchoredPosition and sizeDelta; the offsets are for code.
class UiRect : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};

    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    // Move one corner, keeping the other where it is.
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // sizeDelta such that the size along axis (0: x, 1: y) becomes size with the current anchors; valid
    // once the parent has been laid out.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle of the last layout, in this element's own units with the pivot at (0, 0).
    Rect rect() const { return rect_; }
    // Its corners on the screen (pixels): bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // The smallest screen rectangle (pixels) around the corners.
    Rect screenRect() const;
    // Whether a screen point (pixels) falls inside the rectangle as drawn (scale and rotation included).
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // A screen point (pixels) in this element's own units, pivot at (0, 0).
    Vector2 ScreenToLocal(Vector2 screenPoint) const;
    // Whether a layout has placed this rectangle since it was made.
    bool laidOut() const { return laidOut_; }
    // The point of the parent's rectangle (parent's units, its pivot at (0, 0)) that anchoredPosition is
    // measured from, as of the last layout.
    Vector2 anchorReference() const { return anchorRef_; }

    // Hierarchy, through the Transform: the parent's rectangle, or nullptr.
    UiRect* parentRect() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void SetParent(UiRect* parent, bool worldPositionStays = true);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void SetSiblingIndex(int index);
    int GetSiblingIndex() const;

private:
    friend class UiTree;
    Rect rect_;
    Vector2 anchorRef_;
    // Where this rectangle's pivot was put by the last layout (the Transform's local x, y then), and the
    // fields as that layout left them.
    Vector2 writtenLocal_;
    Vector2 laidAnchorMin_, laidAnchorMax_, laidPivot_, laidPosition_, laidSize_;
    bool laidOut_ = false;
};

}  // namespace Engine
