#pragma once
#include <limits>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

// Whether a query sees triggers: as Physics::queriesHitTriggers says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// The physics world: gravity, the layer collision matrix and ray casts. Layers are SceneObject::layer,
// 0 to 31; a layer mask has bit n set for layer n. Ray casts see the world as of the last fixed step plus
// the changes made since (they apply pending changes first). Main thread only.
class Physics {
public:
    static constexpr int ignoreRaycastLayer = 2;
    static constexpr int allLayers = ~0;
    // Every layer but "Ignore Raycast".
    static constexpr int defaultRaycastLayers = ~(1 << ignoreRaycastLayer);
    static constexpr float infinity = std::numeric_limits<float>::infinity();

    // World units per second squared; (0, -9.81, 0) by default.
    static Vector3 gravity();
    static void SetGravity(Vector3 g);

    // Colliders of layers a and b neither touch nor report each other. Takes effect at the next step.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    // Whether ray casts see triggers when they do not say; false by default.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

    // The nearest hit along the ray up to maxDistance (world units; an infinite one stops at 10 000) among
    // colliders of layerMask's layers. A ray that starts inside a collider does not hit it.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = infinity,
                        int layerMask = defaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = infinity, int layerMask = defaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = infinity,
                        int layerMask = defaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
    }
    // Every hit up to maxDistance, one per collider, in the physics engine's order (not sorted by
    // distance). Replaces the content of hits (whose capacity it reuses) and returns the count.
    static int RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance = infinity,
                          int layerMask = defaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = infinity,
                                              int layerMask = defaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // RaycastAll among the colliders that have no rigid body (the still scenery) only: bodies in the ray's
    // way cost nothing, where RaycastAll tests each of their shapes.
    static int RaycastAllStatic(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance = infinity,
                                int layerMask = defaultRaycastLayers,
                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Applies now what would wait for the next step: added, removed or changed colliders and bodies, and
    // transforms moved by code.
    static void SyncTransforms();
};

}  // namespace Engine
