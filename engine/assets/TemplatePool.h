#pragma once
#include <functional>

#include "engine/core/TemplateRef.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

class SceneObject;
class Transform;

// Instances of templates made ahead of use (at a level's load) and handed out again, so that an effect spawned
// during play allocates nothing: Instantiate of a template that has a pool takes a parked instance, placed
// as a fresh copy would be, and an instance that is done parks again (Park) instead of being destroyed.
// Parked instances are inactive, under one holder object per template in the scene that was active when the
// pool was made, and go with that scene. Only templates whose objects start afresh each time they are
// enabled may be pooled: the caller of Prewarm says which (accept).
class TemplatePool {
public:
    using Accept = std::function<bool(SceneObject& instance)>;

    // Makes instances of the template until count are parked, each woken once and parked at once; the first
    // one made is shown to accept, and a template it refuses gets no pool (and is not tried again by the same
    // kind of accept until the next Reset; another caller, with its own accept, may still pool it). During the making prewarming() is true: what would start playing on waking holds back.
    static void Prewarm(const TemplateRef& original, int count, const Accept& accept);
    // A parked instance of the template, placed under parent (nullptr: the scene root) with the template's
    // own local placement, then at the world position and rotation when given, and enabled; nullptr when
    // the template has no pool or none is parked.
    static SceneObject* Take(const TemplateRef& original, const Vector3* position, const Quaternion* rotation,
                             Transform* parent);
    // Makes the template's pool adopt a fresh copy made while none was parked, so that the pool grows to
    // what play needs. Does nothing for a template without a pool.
    static void Adopt(const TemplateRef& original, SceneObject& instance);
    // Puts a pooled instance back (disabled, under its holder); false for an object no pool holds, which the
    // caller then destroys as before.
    static bool Park(SceneObject& instance);

    static bool prewarming();
    static bool HasPool(const TemplateRef& original);
    static int ParkedCount(const TemplateRef& original);
    // Forgets every pool (their objects go with their scenes).
    static void Reset();
};

}  // namespace Engine
