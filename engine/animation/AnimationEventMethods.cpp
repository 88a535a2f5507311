#include "engine/animation/AnimationEventMethods.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

namespace {

// The event's parameter for the method's, or false when an event cannot pass that kind.
bool ArgumentFor(const MemberInfo& m, const AnimationEvent& e, const void*& arg) {
    if (!m.type) {
        arg = nullptr;
        return true;
    }
    return VisitKind(m.type->kind, [&](auto k) {
        using T = typename decltype(k)::Type;
        if constexpr (std::is_same_v<T, float>) arg = &e.floatParameter;
        else if constexpr (std::is_same_v<T, int>) arg = &e.intParameter;
        else if constexpr (std::is_same_v<T, std::string>) arg = &e.stringParameter;
        else return false;
        return true;
    });
}

void ReportUnfit(const MemberInfo& m) {
    static std::vector<const MemberInfo*> reported;
    if (std::find(reported.begin(), reported.end(), &m) != reported.end()) return;
    reported.push_back(&m);
    Log::Error("animation event method " + m.owner->fullName() + "." + m.name + " takes a " +
               ValueKindName(m.type->kind) + "; an animation event passes a float, an int or a string");
}

// The methods an event finds on one behaviour, kept from event to event. Made with room when the program
// starts, so that the first event of a level's play does not allocate it.
std::vector<const MemberInfo*>& Found() {
    static std::vector<const MemberInfo*> found = [] {
        std::vector<const MemberInfo*> v;
        v.reserve(16);
        return v;
    }();
    return found;
}
[[maybe_unused]] const bool kFoundMade = (Found(), true);

}  // namespace

int AnimationEventMethods::Send(SceneObject& object, const AnimationEvent& event) {
    std::vector<const MemberInfo*>& found = Found();
    const TypeRegistry& registry = TypeRegistry::Instance();
    int called = 0;
    Ref<SceneObject> self(&object);
    auto& comps = object.components();
    // A handler may add components; walk by index and stop if the object goes.
    for (size_t i = 0; i < comps.size() && self; ++i) {
        auto* b = dynamic_cast<Behaviour*>(comps[i].get());
        if (!b || !b->isActiveAndEnabled() || b->destroyPending()) continue;
        const TypeInfo* type = registry.Of(*b);
        if (!type) continue;
        found.clear();
        type->FindMethods(event.functionName, found);
        for (const MemberInfo* m : found) {
            const void* arg = nullptr;
            if (!ArgumentFor(*m, event, arg)) {
                ReportUnfit(*m);
                continue;
            }
            void* target = m->isStatic ? nullptr : type->Upcast(MostDerived(b), *m->owner);
            // The call may re-enter Send (an event handler that samples a clip); keep nothing of found.
            found.clear();
            m->Call(target, arg);
            ++called;
            break;
        }
    }
    return called;
}

}  // namespace Engine
