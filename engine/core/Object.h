#pragma once
#include <cstdint>

namespace Engine {

// A generational id: the slot of a live object and the generation it had when the id was made.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
};

// Base of everything a Ref<T> can point at (scene objects and components). Each live object holds one slot
// of a process-wide table; a slot's generation changes when its object dies, so stale ids resolve to none.
// Main thread only.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // The live object of an id, or nullptr once it has been destroyed.
    static Object* Resolve(ObjectId id);
    // Number of live objects (tests use it to check that nothing leaks).
    static int LiveCount();
    // Objects made and destroyed since the program started: a frame that makes one and destroys another keeps
    // the live count but not these.
    static int64_t madeCount();
    static int64_t destroyedCount();

private:
    ObjectId id_;
};

}  // namespace Engine
