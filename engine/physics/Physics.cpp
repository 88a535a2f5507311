/*
 * Forwards the static physics interface to the single PhysicsWorld, which holds the gravity, the
 * layer matrix and the trigger setting; nothing is stored here.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorldInternal.h"

namespace Engine {

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(Vector3 g) { PhysicsWorld::Get().SetGravity(g); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return PhysicsWorld::Get().LayersIgnored(a, b); }

bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool on) { PhysicsWorld::Get().queriesHitTriggers = on; }

// Both single-hit casts share one world function that takes the hit by pointer; here the caller's
// struct is filled.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction t) {
    return PhysicsWorld::Get().Raycast(ray, &hit, maxDistance, layerMask, t);
}

// The null hit pointer asks only whether something is in the way.
bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction t) {
    return PhysicsWorld::Get().Raycast(ray, nullptr, maxDistance, layerMask, t);
}

int Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, int layerMask,
                        QueryTriggerInteraction t) {
    return PhysicsWorld::Get().RaycastAll(ray, hits, maxDistance, layerMask, t);
}

// Builds a new vector at each call; code that casts every frame can keep one and use the overload
// that refills it.
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction t) {
    std::vector<RaycastHit> hits;
    PhysicsWorld::Get().RaycastAll(ray, hits, maxDistance, layerMask, t);
    return hits;
}

// The same world query as RaycastAll; the trailing true narrows it to colliders without a body.
int Physics::RaycastAllStatic(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, int layerMask,
                              QueryTriggerInteraction t) {
    return PhysicsWorld::Get().RaycastAll(ray, hits, maxDistance, layerMask, t, true);
}

void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(false); }

}  // namespace Engine
