#pragma once

namespace Engine {

class SpringBoneChain;
class TypeRegistry;

// Runs every enabled spring-bone chain once a frame, in the spring-bone phase, in the order they were
// enabled.
class SpringBoneModule {
public:
    // Adds the frame hook once; later calls do nothing. Enabling a chain installs it too.
    static void Install();
    static bool installed();
    // The frame hook: one update of every enabled chain on an active object, by this frame's scaled time.
    static void Update();

    // Chains call these from OnEnable / OnDisable.
    static void Register(SpringBoneChain& chain);
    static void Unregister(SpringBoneChain& chain);
    // Chains registered now.
    static int chainCount();

    // SpringBoneChain, SpringBoneCollider and SpringBoneCurve.
    static void RegisterTypes(TypeRegistry& registry);
};

}  // namespace Engine
