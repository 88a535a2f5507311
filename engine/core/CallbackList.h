#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/DataValue.h"
#include "engine/core/ValueType.h"

namespace Engine {

class TypeInfo;
struct MemberInfo;

// What a persistent call hands its method: nothing, the event's own argument, or a constant from data.
enum class CallArgument { None, Event, Constant };

// One call set in data: a registered method of a target (a scene object, a component or an asset) and
// its argument. The target of a scene object or component is weak: once it is destroyed the call is skipped.
struct PersistentCall {
    ObjectId object;
    Asset* asset = nullptr;
    // The target's own (most-derived) type, and the method, a member of it or of one of its bases.
    const TypeInfo* targetType = nullptr;
    const MemberInfo* method = nullptr;
    CallArgument argument = CallArgument::None;
    DataValue constant;
};

// The part of CallbackList that does not depend on its argument types: the persistent calls.
class CallbackListBase {
public:
    // Calls set in data; listeners added at run time are not counted.
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }

    // Binds a call to a registered method by name. Without a constant, the method takes this list's own
    // argument or none; with one, a parameter of the constant's kind. False, with the reason, when the target's
    // type is not registered, has no such method, or its parameters fit neither.
    bool AddPersistentCall(Object& target, std::string_view method, std::string* error = nullptr);
    bool AddPersistentCall(Object& target, std::string_view method, const DataValue& constant,
                           std::string* error = nullptr);
    bool AddPersistentCall(Asset& target, std::string_view method, std::string* error = nullptr);
    bool AddPersistentCall(Asset& target, std::string_view method, const DataValue& constant,
                           std::string* error = nullptr);
    // The loader's: a call already checked with Fit.
    void AddPersistentCall(PersistentCall call) { persistent_.push_back(std::move(call)); }
    void ClearPersistentCalls() { persistent_.clear(); }

    // The argument type this list passes (nullptr for none) and how many arguments it passes.
    const ValueType* eventArgument() const { return eventArgument_; }
    int eventArgumentCount() const { return eventArgumentCount_; }

    // Whether method fits a list passing eventArgument (count arguments): with a constant of kind
    // constantKind (ValueKind::None for no constant) it needs one parameter of that kind; without, one
    // parameter of the event's type or none. Sets how the call passes its argument, or says why it does not fit.
    static bool Fit(const MemberInfo& method, const ValueType* eventArgument, int count, ValueKind constantKind,
                    CallArgument& how, std::string& why);

protected:
    CallbackListBase(const ValueType* eventArgument, int count)
        : eventArgument_(eventArgument), eventArgumentCount_(count) {}
    // canonicalArgument: the event's argument in its canonical storage (ValueTraits::Canonical), or nullptr.
    void InvokePersistent(const void* canonicalArgument) const;

private:
    bool Bind(Object* object, Asset* asset, std::string_view method, const DataValue* constant, std::string* error);
    std::vector<PersistentCall> persistent_;
    const ValueType* eventArgument_;
    int eventArgumentCount_;
};

// A list of calls run in order by Invoke: first the persistent calls set in data (each on a registered
// method of its target), then the listeners added at run time. A fields of this type in data is
//   [{"target": {"ref": "lm", "component": "LevelManager"}, "method": "NextLevel"},
//    {"target": {"ref": "log", "component": "Logger"}, "method": "Log", "arg": "won"}]
// Invoke allocates nothing. Listeners added while it runs are first called by the next Invoke; a listener
// removed while it runs is not called again, not even later in the same Invoke.
template <typename... Args>
class CallbackList : public CallbackListBase {
public:
    using ListenerId = int;

    CallbackList() : CallbackListBase(ArgumentType(), static_cast<int>(sizeof...(Args))) {}
    CallbackList(CallbackList&&) noexcept = default;
    CallbackList& operator=(CallbackList&&) noexcept = default;

    // Returns the id that RemoveListener takes (never 0).
    // Listeners take the arguments by const reference, so a string argument is never copied by Invoke.
    ListenerId AddListener(std::function<void(const std::decay_t<Args>&...)> listener) {
        listeners_.push_back(std::make_unique<Listener>(Listener{++lastId_, std::move(listener)}));
        return lastId_;
    }
    void RemoveListener(ListenerId id) {
        for (size_t i = 0; i < listeners_.size(); ++i) {
            if (listeners_[i]->id != id) continue;
            if (invoking_ > 0) listeners_[i]->id = 0;  // erased after the outermost Invoke
            else listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
    // Run-time listeners only; the persistent calls stay.
    void RemoveAllListeners() {
        if (invoking_ == 0) {
            listeners_.clear();
            return;
        }
        for (auto& l : listeners_) l->id = 0;
    }
    int listenerCount() const {
        int n = 0;
        for (auto& l : listeners_) n += l->id != 0;
        return n;
    }

    void Invoke(const std::decay_t<Args>&... args) {
        ++invoking_;
        if constexpr (sizeof...(Args) == 1) {
            InvokeOne(args...);
        } else {
            InvokePersistent(nullptr);
        }
        // Listeners added during this call are not run by it.
        size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i) {
            Listener* l = listeners_[i].get();
            if (l->id != 0) l->fn(args...);
        }
        if (--invoking_ == 0) std::erase_if(listeners_, [](const auto& l) { return l->id == 0; });
    }

private:
    struct Listener {
        ListenerId id;
        std::function<void(const std::decay_t<Args>&...)> fn;
    };
    static const ValueType* ArgumentType() {
        if constexpr (sizeof...(Args) == 1) return &TypeOf<std::decay_t<Args>...>();
        else return nullptr;
    }
    template <typename A>
    void InvokeOne(const A& arg) {
        const auto& canonical = ValueTraits<A>::To(arg);
        InvokePersistent(&canonical);
    }

    std::vector<std::unique_ptr<Listener>> listeners_;
    ListenerId lastId_ = 0;
    int invoking_ = 0;
};

template <typename... Args>
struct ValueTraits<CallbackList<Args...>> {
    static ValueType Make() { return Detail::CallbackType<CallbackList<Args...>>(); }
};

// A callback list type: CallbackList<Args...> itself, or a named one such as
// struct TransitionEvent : CallbackList<StateTransition> {}.
template <typename V>
ValueType Detail::CallbackType() {
    ValueType t = Detail::Basic<V>(ValueKind::Callback);
    t.callbacks = [](void* v) -> CallbackListBase* { return static_cast<V*>(v); };
    V probe;
    t.eventArgument = probe.eventArgument();
    t.eventArgumentCount = probe.eventArgumentCount();
    return t;
}

}  // namespace Engine
