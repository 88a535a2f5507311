#pragma once
#include <cassert>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace TarvoGames::Internal::DataBank {

namespace Detail {
template <typename M>
struct MethodClass;
template <typename C, typename R, typename... P>
struct MethodClass<R (C::*)(P...)> {
    using Class = C;
};
template <typename C, typename R, typename... P>
struct MethodClass<R (C::*)(P...) const> {
    using Class = const C;
};
}  // namespace Detail

// A subscriber: one object and one of its methods (or a callable object the caller keeps alive). Two
// handlers are the same when they bind the same object and the same method, so subscribing twice keeps one
// and unsubscribing needs no token. The object is known by its most-derived address, so a handler made
// through a pointer to a base and one made through the full type are the same handler. Holds no ownership:
// the subscriber must unsubscribe before it dies. Trivially copyable, so handler sets and their dispatch
// snapshots never allocate per element.
template <typename... Args>
class Handler {
public:
    Handler() = default;

    // object->*method(args...). The object is taken as the method's own class.
    template <typename O, typename M>
    static Handler Of(O* object, M method) {
        static_assert(std::is_member_function_pointer_v<M>, "Handler::Of(object, &Class::Method)");
        static_assert(sizeof(M) <= kMethodBytes, "member function pointer too large");
        using C = typename Detail::MethodClass<M>::Class;
        assert(object && "Handler::Of: no object");
        Handler h;
        C* typed = object;
        h.object_ = const_cast<void*>(static_cast<const void*>(typed));
        if constexpr (std::is_polymorphic_v<C>) h.identity_ = dynamic_cast<const void*>(typed);
        else h.identity_ = static_cast<const void*>(typed);
        std::memcpy(h.method_, &method, sizeof(M));
        // Depends on the method alone, not on the pointer type the caller came with.
        h.call_ = &CallMethod<C, M>;
        return h;
    }

    // (*callable)(args...): a lambda or functor whose address is its identity.
    template <typename F>
    static Handler Of(F* callable) {
        assert(callable && "Handler::Of: no callable");
        Handler h;
        h.object_ = const_cast<void*>(static_cast<const void*>(callable));
        h.identity_ = callable;
        h.call_ = [](void* o, const unsigned char*, Args... args) {
            (*static_cast<F*>(o))(std::forward<Args>(args)...);
        };
        return h;
    }

    explicit operator bool() const { return call_ != nullptr; }
    void operator()(Args... args) const { call_(object_, method_, std::forward<Args>(args)...); }

    bool operator==(const Handler& o) const {
        return identity_ == o.identity_ && call_ == o.call_ && std::memcmp(method_, o.method_, kMethodBytes) == 0;
    }
    // The bound object (its most-derived address), for diagnostics.
    const void* object() const { return identity_; }

private:
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);
    using Call = void (*)(void*, const unsigned char*, Args...);

    template <typename C, typename M>
    static void CallMethod(void* o, const unsigned char* bytes, Args... args) {
        M m;
        std::memcpy(&m, bytes, sizeof(M));
        (static_cast<C*>(o)->*m)(std::forward<Args>(args)...);
    }

    void* object_ = nullptr;  // as the method's class
    const void* identity_ = nullptr;
    Call call_ = nullptr;
    alignas(void*) unsigned char method_[kMethodBytes] = {};
};

}  // namespace TarvoGames::Internal::DataBank
