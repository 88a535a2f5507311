#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace TarvoGames {

// A multicast notification: listeners added at run time, heard in the order they were added. Raise calls a
// snapshot, so a listener may add or remove listeners. Main thread only.
template <typename... Args>
class Notification {
public:
    using Listener = std::function<void(Args...)>;

    // Returns the id that removes the listener again.
    int Add(Listener listener) {
        int id = nextId_++;
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }
    void Remove(int id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    void Raise(Args... args) const {
        if (listeners_.empty()) return;
        auto snapshot = listeners_;
        for (auto& entry : snapshot) entry.second(args...);
    }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace TarvoGames
