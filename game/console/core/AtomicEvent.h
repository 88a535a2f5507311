#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace TarvoGames::TarvoConsole {

// An event whose listeners take Args. Subscribing and unsubscribing swap in a new listener list
// (compare-and-swap until no other change intervened), so both are safe from any thread; raising it reads the
// list once and calls the listeners of that moment in the order they subscribed.
template <typename... Args>
class AtomicEvent {
public:
    using Listener = std::function<void(Args...)>;

    // An id for Unsubscribe (never 0).
    int Subscribe(Listener listener) {
        const int id = ++lastId_;
        std::shared_ptr<const List> old = list_.load();
        std::shared_ptr<const List> next;
        do {
            auto copy = std::make_shared<List>(*old);
            copy->push_back(Entry{id, listener});
            next = std::move(copy);
        } while (!list_.compare_exchange_weak(old, next));
        return id;
    }

    // Unknown ids are ignored.
    void Unsubscribe(int id) {
        std::shared_ptr<const List> old = list_.load();
        std::shared_ptr<const List> next;
        do {
            auto copy = std::make_shared<List>();
            copy->reserve(old->size());
            for (const Entry& e : *old)
                if (e.id != id) copy->push_back(e);
            if (copy->size() == old->size()) return;
            next = std::move(copy);
        } while (!list_.compare_exchange_weak(old, next));
    }

    void Raise(Args... args) const {
        // The list of this moment: listeners that subscribe or leave while it runs change the next raise only.
        std::shared_ptr<const List> list = list_.load();
        for (const Entry& e : *list) e.fn(args...);
    }

    bool HasListeners() const { return !list_.load()->empty(); }
    int listenerCount() const { return static_cast<int>(list_.load()->size()); }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    using List = std::vector<Entry>;
    std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
    std::atomic<int> lastId_{0};
};

}  // namespace TarvoGames::TarvoConsole
