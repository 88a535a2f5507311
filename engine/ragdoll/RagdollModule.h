#pragma once

namespace Engine {

class Puppet;
class TypeRegistry;
template <typename T>
class ActiveList;

// The ragdoll module: after the animators of each frame every enabled Puppet takes its animated pose and
// shows its bodies on the bones; at the end of the frame the bones get their animated pose back.
class RagdollModule {
public:
    // Adds the frame hooks (after the animation module's); later calls do nothing. Puppets call it.
    static void Install();
    static bool installed();
    // Puppet, PinningBehaviour and FallBehaviour with their records and enumerations.
    static void RegisterTypes(TypeRegistry& registry);

    // Engine internal: the puppets the hooks serve.
    static ActiveList<Puppet>& Puppets();
};

}  // namespace Engine
