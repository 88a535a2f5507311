#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace TarvoGames {

// A multicast notification: listeners added at run time, heard in the order they were added. A listener may
// add or remove listeners while it is heard: one added then is heard from the next raise on, one removed then
// is not heard any more. Main thread only.
template <typename... Args>
class Notification {
public:
    using Listener = std::function<void(Args...)>;

    // Returns the id that removes the listener again.
    int Add(Listener listener) {
        int id = nextId_++;
        // While raising, listeners_ must not move: the one being heard runs from it.
        (raising_ ? added_ : listeners_).emplace_back(id, std::move(listener));
        return id;
    }
    void Remove(int id) {
        if (id <= 0) return;
        std::erase_if(added_, [id](const auto& entry) { return entry.first == id; });
        if (raising_) {
            // Marked only: the listener may be the one running. Dropped when the outermost raise ends.
            for (auto& entry : listeners_)
                if (entry.first == id) entry.first = 0;
        } else {
            std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
        }
    }
    void Raise(Args... args) const {
        if (listeners_.empty()) return;
        Raising raising(*this);
        // Indexes, not iterators: the vector does not move while raising, but its entries may be marked.
        for (size_t i = 0, n = listeners_.size(); i < n; ++i)
            if (listeners_[i].first != 0) listeners_[i].second(args...);
    }
    int listenerCount() const {
        int count = static_cast<int>(added_.size());
        for (const auto& entry : listeners_) count += entry.first != 0;
        return count;
    }

private:
    // Counts nested raises; the outermost one, ending, drops the removed listeners and takes in the added ones.
    struct Raising {
        explicit Raising(const Notification& n) : n(n) { ++n.raising_; }
        ~Raising() {
            if (--n.raising_ > 0) return;
            std::erase_if(n.listeners_, [](const auto& entry) { return entry.first == 0; });
            if (n.added_.empty()) return;
            for (auto& entry : n.added_) n.listeners_.push_back(std::move(entry));
            n.added_.clear();
        }
        const Notification& n;
    };

    mutable std::vector<std::pair<int, Listener>> listeners_;
    mutable std::vector<std::pair<int, Listener>> added_;
    mutable int raising_ = 0;
    int nextId_ = 1;
};

}  // namespace TarvoGames
