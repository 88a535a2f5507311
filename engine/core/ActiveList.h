#pragma once
#include <algorithm>
#include <vector>

namespace Engine {

// The enabled components a module updates each frame. Components add themselves in OnEnable and remove
// themselves in OnDisable; a removal during ForEach leaves a hole that is closed after the walk, so
// hooks may disable or destroy anything. Main thread only.
template <typename T>
class ActiveList {
public:
    void Add(T* item) { items_.push_back(item); }
    void Remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return;
        if (walking_ > 0) {
            *it = nullptr;
            holes_ = true;
        } else {
            items_.erase(it);
        }
    }
    // Items added during the walk are visited in the same walk.
    template <typename F>
    void ForEach(F&& f) {
        ++walking_;
        for (size_t i = 0; i < items_.size(); ++i)
            if (T* item = items_[i]) f(*item);
        if (--walking_ == 0 && holes_) {
            std::erase(items_, nullptr);
            holes_ = false;
        }
    }
    void Clear() {
        items_.clear();
        holes_ = false;
    }
    size_t size() const { return items_.size(); }

private:
    std::vector<T*> items_;
    int walking_ = 0;
    bool holes_ = false;
};

}  // namespace Engine
