/*
 * Scrolls by changing content's anchoredPosition, which only SetContentPosition writes, so axis
 * locks and onValueChanged apply to each move. Drag and wheel handlers move content at once.
 * LateLayout then springs, coasts or clamps content that is not held, and while it is held
 * measures the speed that inertia will use after release. Offset supplies the correction back to
 * the edges for all of these.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiRect.h"

namespace Engine {

namespace {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Reaching or passing the target ends the spring there, so content does not swing to the other
    // side.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

// Resistance grows with the pull and the result stays below viewSize: 100 units past the edge of a
// 500 view give about 49.5.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    float k = 1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f);
    return k * viewSize * (overStretching < 0.0f ? -1.0f : 1.0f);
}

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

UiRect* ScrollRect::View() const {
    if (UiRect* v = viewport.get()) return v;
    return GetComponent<UiRect>();
}

Rect ScrollRect::ContentBounds(Vector2 position) const {
    const UiRect* c = content.get();
    Rect r = c->rect();
    Vector2 pivotAt = c->anchorReference() + position;
    return {pivotAt.x + r.x, pivotAt.y + r.y, r.width, r.height};
}

Vector2 ScrollRect::Offset(Vector2 position) const {
    Vector2 o;
    if (movementType == ScrollMovement::Unrestricted) return o;
    Rect c = ContentBounds(position), v = View()->rect();
    if (horizontal) {
        // Content that fits is held to the left edge. In a view from 0 to 500, content from -400
        // to 400 leaves a gap on the right and gets +100.
        if (c.width <= v.width || c.xMin() > v.xMin()) o.x = v.xMin() - c.xMin();
        else if (c.xMax() < v.xMax()) o.x = v.xMax() - c.xMax();
    }
    if (vertical) {
        // With y up, the top edge is yMax, so short content is aligned there.
        if (c.height <= v.height || c.yMax() < v.yMax()) o.y = v.yMax() - c.yMax();
        else if (c.yMin() > v.yMin()) o.y = v.yMin() - c.yMin();
    }
    return o;
}

Vector2 ScrollRect::normalizedPosition() const {
    const UiRect* cr = content.get();
    const UiRect* vr = View();
    if (!cr || !vr) return {};
    Rect c = ContentBounds(cr->anchoredPosition), v = vr->rect();
    Vector2 n;
    float hiddenX = c.width - v.width, hiddenY = c.height - v.height;
    // Content 800 wide in a 500 view hides 300; with its left edge 150 before the view's, the
    // result is 0.5. Content that fits has nothing to divide by.
    n.x = hiddenX > 0.0f ? (v.xMin() - c.xMin()) / hiddenX : (v.xMin() > c.xMin() ? 1.0f : 0.0f);
    n.y = hiddenY > 0.0f ? (v.yMin() - c.yMin()) / hiddenY : (v.yMin() > c.yMin() ? 1.0f : 0.0f);
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    UiRect* cr = content.get();
    UiRect* vr = View();
    if (!cr || !vr) return;
    Rect c = ContentBounds(cr->anchoredPosition), v = vr->rect();
    Vector2 position = cr->anchoredPosition;
    float hiddenX = c.width - v.width, hiddenY = c.height - v.height;
    // Inverts normalizedPosition for this axis. p is not clamped, and an axis whose content fits
    // stays where it is.
    if (hiddenX > 0.0f) position.x += (v.xMin() - p.x * hiddenX) - c.xMin();
    if (hiddenY > 0.0f) position.y += (v.yMin() - p.y * hiddenY) - c.yMin();
    velocity_ = Vector2::zero();
    SetContentPosition(position);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }

void ScrollRect::SetContentPosition(Vector2 position) {
    UiRect* c = content.get();
    if (!c) return;
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    // Listeners are not called when nothing moved, which includes a move along a locked axis only.
    if (position == c->anchoredPosition) return;
    c->anchoredPosition = position;
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2::zero();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = Vector2::zero(); }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!content || !View()) return;
    dragging_ = true;
    velocity_ = Vector2::zero();
    pointerStart_ = View()->ScreenToLocal(data.position);
    contentStart_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || !content || !View()) return;
    // Measured from the start of the drag rather than the last event, so the elastic resistance is
    // not applied on top of itself.
    Vector2 position = contentStart_ + (View()->ScreenToLocal(data.position) - pointerStart_);
    Vector2 o = Offset(position);
    position += o;
    if (movementType == ScrollMovement::Elastic) {
        Vector2 viewSize = View()->rect().size();
        // The position is at the edge by now; subtracting the softened correction puts back part
        // of the pull.
        for (int a = 0; a < 2; ++a)
            if (At(o, a) != 0.0f) At(position, a) -= RubberDelta(At(o, a), At(viewSize, a));
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!content || !View()) return;
    Vector2 d = data.scrollDelta;
    if (vertical && !horizontal) {
        // With one axis allowed, the stronger wheel direction drives it, so a sideways wheel still
        // scrolls a vertical list.
        if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
        d.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
        d.y = 0.0f;
    }
    Vector2 position = content->anchoredPosition - d * scrollSensitivity;
    // Elastic content may pass its edge here; LateLayout springs it back.
    if (movementType == ScrollMovement::Clamped) position += Offset(position);
    velocity_ = Vector2::zero();
    SetContentPosition(position);
}

bool ScrollRect::LateLayout(float dt) {
    UiRect* c = content.get();
    if (!c || !View() || !c->laidOut()) return false;
    Vector2 position = c->anchoredPosition;
    if (!dragging_) {
        Vector2 o = Offset(position);
        for (int a = 0; a < 2; ++a) {
            float& v = At(velocity_, a);
            // Decided per axis: one can spring back while the other still coasts.
            if (movementType == ScrollMovement::Elastic && At(o, a) != 0.0f && dt > 0.0f) {
                At(position, a) = SmoothDamp(At(position, a), At(position, a) + At(o, a), v, elasticity, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 is 135 after one second.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                At(position, a) += v * dt;
            } else {
                v = 0.0f;
            }
        }
        if (movementType == ScrollMovement::Clamped) {
            // Checked again because inertia has just moved the position; an axis that hit its edge
            // also loses its speed.
            Vector2 clamp = Offset(position);
            position += clamp;
            if (clamp.x != 0.0f) velocity_.x = 0.0f;
            if (clamp.y != 0.0f) velocity_.y = 0.0f;
        }
    } else if (inertia && dt > 0.0f && hasLast_) {
        Vector2 now = (position - lastPosition_) / dt;
        // Blends in the newest speed, 16% of it at dt 0.016, so one uneven frame does not decide
        // the throw.
        velocity_ = velocity_ + (now - velocity_) * std::min(1.0f, dt * 10.0f);
    }
    if (!horizontal) velocity_.x = 0.0f;
    if (!vertical) velocity_.y = 0.0f;
    Vector2 before = c->anchoredPosition;
    SetContentPosition(position);
    // Read back from content, since locked axes may have refused part of the move.
    lastPosition_ = c->anchoredPosition;
    hasLast_ = true;
    return c->anchoredPosition != before;
}

}  // namespace Engine
