#pragma once

namespace Engine {

class TypeRegistry;

// The tween module's place in the frame: one update of every tween in the Tweens phase; FrameLoop::Reset
// drops every tween without completing it.
class TweenModule {
public:
    // Adds the frame and reset hooks once; later calls do nothing. Creating a tween installs it too.
    static void Install();
    static bool installed();

    // Advances every tween by this frame's time (scaled or unscaled per tween). The frame hook calls it.
    static void Update();
    // Kills every tween and sequence.
    static void KillAll(bool complete = false);
    // Tweens and sequences waiting or running.
    static int activeCount();
    // Makes room for this many tweens at once, so that creating up to that many allocates no records.
    static void Reserve(int count);

    // The Ease enumeration, by which data names easing curves.
    static void RegisterTypes(TypeRegistry& registry);
};

}  // namespace Engine
