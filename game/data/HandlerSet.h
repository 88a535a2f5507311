#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "game/data/Handler.h"

namespace TarvoGames::Internal::DataBank {

// The subscribers of one key: each handler at most once; order is not part of the contract.
template <typename... Args>
class HandlerSet {
public:
    using HandlerType = Handler<Args...>;

    // False when the handler was already there.
    bool Add(const HandlerType& h) {
        if (Contains(h)) return false;
        handlers_.push_back(h);
        // The dispatch stack is made with the first subscription (at load), not at the first raise (in play).
        SnapshotStack();
        return true;
    }
    // False when it was not there.
    bool Remove(const HandlerType& h) {
        auto it = std::find(handlers_.begin(), handlers_.end(), h);
        if (it == handlers_.end()) return false;
        handlers_.erase(it);
        return true;
    }
    bool Contains(const HandlerType& h) const {
        return std::find(handlers_.begin(), handlers_.end(), h) != handlers_.end();
    }
    int size() const { return static_cast<int>(handlers_.size()); }

    // Calls every handler held when the dispatch began, once each. Handlers may subscribe, unsubscribe,
    // write values and raise events, this one included, to any depth: they change the stored set, not the
    // running dispatch. The copy lives on one stack shared by all dispatches of this signature, so once it
    // has grown to the deepest nesting seen, a dispatch allocates nothing. A handler that throws ends the
    // dispatch; the exception goes on to the raiser.
    template <typename... CallArgs>
    void Dispatch(CallArgs&&... args) const {
        std::vector<HandlerType>& stack = SnapshotStack();
        const size_t base = stack.size();
        stack.insert(stack.end(), handlers_.begin(), handlers_.end());
        const size_t end = stack.size();
        struct Trim {
            std::vector<HandlerType>& stack;
            size_t base;
            ~Trim() { stack.resize(base); }
        } trim{stack, base};
        for (size_t i = base; i < end; ++i) {
            const HandlerType h = stack[i];  // the stack may grow (and move) inside the call
            h(args...);
        }
    }

private:
    static std::vector<HandlerType>& SnapshotStack() {
        static std::vector<HandlerType> stack = [] {
            std::vector<HandlerType> s;
            s.reserve(64);
            return s;
        }();
        return stack;
    }
    std::vector<HandlerType> handlers_;
};

}  // namespace TarvoGames::Internal::DataBank
