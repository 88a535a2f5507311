#pragma once
#include <functional>

#include "engine/tween/TweenHandle.h"

namespace Engine {

// A tween made of a timeline of intervals and callbacks, run in the order they were appended once its start
// delay has passed. Killing it without completion runs none of the callbacks not yet run. Created by
// Tweens::CreateSequence; independent of any scene object unless linked to one.
class Sequence : public TweenHandle {
public:
    Sequence() = default;

    // Seconds of waiting appended to the end of the timeline.
    Sequence AppendInterval(float seconds) const;
    // A callback at the current end of the timeline.
    Sequence AppendCallback(std::function<void()> callback) const;

    Sequence SetDelay(float seconds) const { return Same(TweenHandle::SetDelay(seconds)); }
    Sequence SetUpdate(bool unscaledTime) const { return Same(TweenHandle::SetUpdate(unscaledTime)); }
    Sequence SetLink(const Object* owner) const { return Same(TweenHandle::SetLink(owner)); }
    Sequence OnComplete(std::function<void()> callback) const {
        return Same(TweenHandle::OnComplete(std::move(callback)));
    }

private:
    friend class TweenPool;
    explicit Sequence(TweenHandle h) : TweenHandle(h) {}
    Sequence Same(TweenHandle) const { return *this; }
};

}  // namespace Engine
