/*
 * Converts between the ways of describing a rectangle: position and size, corner offsets, and
 * corners on the screen. The setters change only the anchoredPosition and sizeDelta fields, while
 * rect_ keeps the result of the last layout until the next one. Questions about the screen combine
 * that rect_ with the Transform as it is now.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cassert>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Engine {

Vector2 UiRect::offsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }

Vector2 UiRect::offsetMax() const { return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::one() - pivot); }

// With pivot 0.5, size 100 and position 0, moving the corner from -50 to -30 gives size 80 and
// position 10, so offsetMax stays at 10 + 40 = 50.
void UiRect::SetOffsetMin(Vector2 value) {
    Vector2 d = value - offsetMin();
    sizeDelta -= d;
    anchoredPosition += Vector2::Scale(d, Vector2::one() - pivot);
}

void UiRect::SetOffsetMax(Vector2 value) {
    Vector2 d = value - offsetMax();
    sizeDelta += d;
    anchoredPosition += Vector2::Scale(d, pivot);
}

void UiRect::SetSizeWithCurrentAnchors(int axis, float size) {
    assert((axis == 0 || axis == 1) && "SetSizeWithCurrentAnchors: axis is 0 (x) or 1 (y)");
    float parentSize = 0.0f;
    if (UiRect* p = parentRect()) parentSize = axis == 0 ? p->rect_.width : p->rect_.height;
    // In a parent 400 wide, anchors from 0.25 to 0.75 already span 200, so a size of 150 needs a
    // sizeDelta of -50. Without a parent rectangle the size is taken as it is.
    float span = axis == 0 ? anchorMax.x - anchorMin.x : anchorMax.y - anchorMin.y;
    (axis == 0 ? sizeDelta.x : sizeDelta.y) = size - parentSize * span;
}

void UiRect::GetWorldCorners(Vector3 corners[4]) const {
    const Transform& t = transform();
    corners[0] = t.TransformPoint({rect_.xMin(), rect_.yMin(), 0});
    corners[1] = t.TransformPoint({rect_.xMin(), rect_.yMax(), 0});
    corners[2] = t.TransformPoint({rect_.xMax(), rect_.yMax(), 0});
    corners[3] = t.TransformPoint({rect_.xMax(), rect_.yMin(), 0});
}

Rect UiRect::screenRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    Vector2 lo{c[0].x, c[0].y}, hi = lo;
    for (int i = 1; i < 4; ++i) {
        lo = {std::min(lo.x, c[i].x), std::min(lo.y, c[i].y)};
        hi = {std::max(hi.x, c[i].x), std::max(hi.y, c[i].y)};
    }
    return Rect::MinMax(lo, hi);
}

Vector2 UiRect::ScreenToLocal(Vector2 p) const {
    // The point is given the pivot's own depth, so that an element away from z 0 is measured in
    // its own plane.
    Vector3 l = transform().InverseTransformPoint({p.x, p.y, transform().position().z});
    return {l.x, l.y};
}

bool UiRect::ContainsScreenPoint(Vector2 p) const { return rect_.Contains(ScreenToLocal(p)); }

UiRect* UiRect::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->sceneObject().GetComponent<UiRect>() : nullptr;
}

void UiRect::SetParent(Transform* parent, bool worldPositionStays) { transform().SetParent(parent, worldPositionStays); }

void UiRect::SetParent(UiRect* parent, bool worldPositionStays) {
    transform().SetParent(parent ? &parent->transform() : nullptr, worldPositionStays);
}

void UiRect::SetAsFirstSibling() { transform().SetAsFirstSibling(); }
void UiRect::SetAsLastSibling() { transform().SetAsLastSibling(); }
void UiRect::SetSiblingIndex(int index) { transform().SetSiblingIndex(index); }
int UiRect::GetSiblingIndex() const { return transform().GetSiblingIndex(); }

}  // namespace Engine
