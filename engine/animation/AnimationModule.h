#pragma once

namespace Engine {

class Animator;
class TypeRegistry;
template <typename T>
class ActiveList;

// The animation module: runs every enabled Animator in the frame's animator phase (after tweens).
class AnimationModule {
public:
    // Adds the frame hook; later calls do nothing. Animators call it when enabled.
    static void Install();
    static bool installed();
    // Curves, clips, controllers and Animator, with the records and enumerations they use.
    static void RegisterTypes(TypeRegistry& registry);

    // Engine internal: the animators the hook runs.
    static ActiveList<Animator>& Animators();
};

}  // namespace Engine
