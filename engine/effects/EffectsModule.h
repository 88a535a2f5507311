#pragma once

namespace Engine {

class ImpulseListener;
class TypeRegistry;
template <typename T>
class ActiveList;

// The effects module: camera impulses. The impulses generated so far are summed after LateUpdate into
// one shake that every enabled ImpulseListener puts on its object; the shake comes off again at the start of
// the next frame.
class EffectsModule {
public:
    // Adds the frame and reset hooks; later calls do nothing. Sources and listeners call it.
    static void Install();
    static bool installed();
    // ImpulseSource and ImpulseListener.
    static void RegisterTypes(TypeRegistry& registry);

    // Starts an impulse now: a shake of strength dying away over duration seconds of game time, at
    // frequency shakes per second. The oldest impulse gives way when too many run at once.
    static void AddImpulse(float strength, float duration, float frequency);
    // Impulses that have not died away yet.
    static int activeImpulseCount();

    // Engine internal: the listeners the hooks shake.
    static ActiveList<ImpulseListener>& Listeners();
};

}  // namespace Engine
