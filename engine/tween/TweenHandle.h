#pragma once
#include <cstdint>
#include <functional>

#include "engine/math/Ease.h"

namespace Engine {

class Object;

// A generational handle to a running tween or sequence. It reads as inactive once the tween has completed or
// been killed, so a stored handle never dangles; every call on an inactive handle does nothing.
// Main thread only. Setters return the handle, so calls chain: Tweens::Move(t, p, 1).SetEase(Ease::Linear).
class TweenHandle {
public:
    TweenHandle() = default;

    // Waiting out its delay or running.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    // Seconds to wait before the tween starts; only before it has started.
    TweenHandle SetDelay(float seconds) const;
    // The default is Ease::OutQuad.
    TweenHandle SetEase(Ease ease) const;
    // Runs once when the tween completes (or is killed with complete = true); never when killed without.
    TweenHandle OnComplete(std::function<void()> callback) const;
    // true: unscaled frame time (runs while the time scale is 0); false, the default: scaled time.
    TweenHandle SetUpdate(bool unscaledTime) const;
    // The tween ends silently (no completion) once this object is destroyed. Tweens of a Transform are
    // linked to it already.
    TweenHandle SetLink(const Object* owner) const;

    // complete = false: stop where it is, no callback. true: jump to the end and run the completion.
    void Kill(bool complete = false) const;

    // Seconds; 0 for an inactive handle.
    float delay() const;
    float duration() const;
    // Seconds run since the delay ended, 0 to duration.
    float elapsed() const;

    bool operator==(const TweenHandle&) const = default;

protected:
    friend class TweenPool;
    TweenHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0 is never a live generation
};

}  // namespace Engine
