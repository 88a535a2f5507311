#pragma once

namespace Engine {

class TypeRegistry;

// The spline module: paths, positioners and followers.
class SplineModule {
public:
    // Positioners and followers move in their own Update, so there is no frame hook to add; start-up calls
    // this like the other motion modules' Install and it does nothing.
    static void Install() {}
    // SplinePath, SplinePositioner, SplineFollower and the offset records.
    static void RegisterTypes(TypeRegistry& registry);
};

}  // namespace Engine
