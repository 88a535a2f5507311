#include "engine/animation/AnimationEventMethods.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace Engine {

namespace {

struct Entry {
    std::string name;
    AnimationEventMethods::Invoker invoke;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void AnimationEventMethods::Add(std::string name, Invoker invoker) {
    Entries().push_back(Entry{std::move(name), std::move(invoker)});
}

bool AnimationEventMethods::Known(std::string_view name) {
    for (auto& e : Entries())
        if (e.name == name) return true;
    return false;
}

int AnimationEventMethods::Send(SceneObject& object, const AnimationEvent& event) {
    int called = 0;
    Ref<SceneObject> self(&object);
    auto& comps = object.components();
    // A handler may add components; walk by index and stop if the object goes.
    for (size_t i = 0; i < comps.size() && self; ++i) {
        auto* b = dynamic_cast<Behaviour*>(comps[i].get());
        if (!b || !b->isActiveAndEnabled() || b->destroyPending()) continue;
        for (auto& e : Entries()) {
            if (e.name != event.functionName) continue;
            if (e.invoke(*b, event)) {
                ++called;
                break;
            }
        }
    }
    return called;
}

}  // namespace Engine
