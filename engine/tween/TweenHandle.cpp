/*
 * Turns calls on a handle into reads and writes of its pool record. The record is looked up anew
 * on each call, so a handle whose tween has ended finds nothing: setters then do nothing and
 * getters return 0.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenPool.h"

namespace Engine {

bool TweenHandle::IsActive() const { return TweenPool::Get().Find(*this) != nullptr; }

TweenHandle TweenHandle::SetDelay(float seconds) const {
    // The wait is measured from the tween's first update, not from this call: after 0.5 s of
    // waiting, SetDelay(1) leaves another 0.5 s.
    if (TweenRecord* r = TweenPool::Get().Find(*this)) {
        // A delay means nothing once the tween has started.
        if (r->state == TweenRecord::State::Waiting) r->delay = seconds < 0.0f ? 0.0f : seconds;
    }
    return *this;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (TweenRecord* r = TweenPool::Get().Find(*this)) r->ease = ease;
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    // There is one completion slot, so a second call replaces the first callback.
    if (TweenRecord* r = TweenPool::Get().Find(*this)) r->onComplete = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool unscaledTime) const {
    if (TweenRecord* r = TweenPool::Get().Find(*this)) r->unscaled = unscaledTime;
    return *this;
}

TweenHandle TweenHandle::SetLink(const Object* owner) const {
    // A null owner removes the link. Only the id is stored, so the link does not keep the object
    // alive.
    if (TweenRecord* r = TweenPool::Get().Find(*this)) r->link = owner ? owner->id() : ObjectId{};
    return *this;
}

void TweenHandle::Kill(bool complete) const { TweenPool::Get().Kill(*this, complete); }

float TweenHandle::delay() const {
    TweenRecord* r = TweenPool::Get().Find(*this);
    return r ? r->delay : 0.0f;
}

float TweenHandle::duration() const {
    TweenRecord* r = TweenPool::Get().Find(*this);
    return r ? r->duration : 0.0f;
}

float TweenHandle::elapsed() const {
    TweenRecord* r = TweenPool::Get().Find(*this);
    if (!r || r->state != TweenRecord::State::Running) return 0.0f;
    // The record's clock also counts the delay, which is taken off here: delay 1, duration 2 and a
    // clock of 2.5 give 1.5. The clamp hides the last frame's overshoot.
    double t = r->elapsed - r->delay;
    return static_cast<float>(t < 0 ? 0 : (t > r->duration ? r->duration : t));
}

}  // namespace Engine
