#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace TarvoGames::TarvoConsole {

// An event with one bool. Subscribing and unsubscribing swap in a new listener list (compare-and-swap until
// no other change intervened), so both are safe from any thread; raising it calls the listeners of that
// moment in the order they subscribed.
class VisibilityEvent {
public:
    using Listener = std::function<void(bool)>;

    // An id for Unsubscribe (never 0).
    int Subscribe(Listener listener);
    // Unknown ids are ignored.
    void Unsubscribe(int id);
    void Raise(bool value) const;
    int listenerCount() const;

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
