/*
 * Gives each live object a slot in one table and turns ids back into pointers. The constructor
 * takes a freed slot or grows the table, the destructor gives the slot back with a new generation,
 * and Resolve accepts an id only while the generations match.
 */
#include "engine/core/Object.h"

#include <vector>

namespace Engine {

namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct ObjectTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used: a default id is none
    std::vector<uint32_t> freeSlots;
    int live = 0;
    int64_t made = 0, destroyed = 0;
};

ObjectTable& Table() {
    static ObjectTable t;
    return t;
}

}  // namespace

Object::Object() {
    auto& t = Table();
    uint32_t index;
    if (!t.freeSlots.empty()) {
        // The slot freed last is reused first; its generation was already raised when its object
        // died.
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
    ++t.live;
    ++t.made;
}

Object::~Object() {
    auto& t = Table();
    Slot& s = t.slots[id_.index];
    s.object = nullptr;
    // An old id {5, 1} stops matching once slot 5 moves to generation 2, even after another object
    // takes the slot.
    ++s.generation;
    t.freeSlots.push_back(id_.index);
    --t.live;
    ++t.destroyed;
}

Object* Object::Resolve(ObjectId id) {
    auto& t = Table();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

int Object::LiveCount() { return Table().live; }
int64_t Object::madeCount() { return Table().made; }
int64_t Object::destroyedCount() { return Table().destroyed; }

}  // namespace Engine
