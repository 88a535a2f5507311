#pragma once
#include <algorithm>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/whip/IPoolable.h"

namespace TarvoGames {

// Items handed out (spawned) and waiting (released), made on demand by a factory up to a capacity.
// Items are scene components held by weak handles: one destroyed behind the pool's back is dropped the
// next time the pool meets it. Spawning and releasing allocate nothing once the lists have grown.
template <typename T>
class Pool {
    static_assert(std::is_base_of_v<Engine::Object, T> && std::is_base_of_v<IPoolable, T>,
                  "a Pool holds scene components that are IPoolable");

public:
    // Makes a new item; its argument is the pool's total count at that moment (0 for the first).
    using Factory = std::function<T*(int index)>;

    // capacity 0 is unlimited; otherwise preload is cut to it. The preloaded items start released.
    Pool(Factory factory, int preload, int capacity)
        : _factory(std::move(factory)), _preload(preload), _capacity(capacity < 0 ? 0 : capacity) {
        if (_capacity != 0 && _preload > _capacity) _preload = _capacity;
        if (_preload < 0) _preload = 0;
        for (int i = 0; i < _preload; ++i) {
            T* item = _factory(TotalCount());
            if (!item) continue;
            released.push_back(Engine::Ref<T>(item));
            item->OnReleased();
        }
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // A released item, else a new one while under capacity, else nullptr. The item hears OnSpawned.
    T* Spawn() {
        Prune();
        T* item = nullptr;
        if (!released.empty()) {
            item = released.front().get();
            released.erase(released.begin());
            spawned.push_back(Engine::Ref<T>(item));
        } else if (_capacity == 0 || static_cast<int>(spawned.size()) < _capacity) {
            item = _factory(TotalCount());
            if (!item) return nullptr;
            spawned.push_back(Engine::Ref<T>(item));
        } else {
            return nullptr;
        }
        item->OnSpawned();
        return item;
    }

    // Takes a spawned item back; it hears OnReleased. An item that is not spawned from here is ignored.
    void Release(T* item) {
        auto it = std::find(spawned.begin(), spawned.end(), item);
        if (!item || it == spawned.end()) return;
        spawned.erase(it);
        released.push_back(Engine::Ref<T>(item));
        item->OnReleased();
    }

    int Preload() const { return _preload; }
    int Capacity() const { return _capacity; }
    int TotalCount() const { return SpawnedCount() + ReleasedCount(); }
    int SpawnedCount() const { return static_cast<int>(spawned.size()); }
    int ReleasedCount() const { return static_cast<int>(released.size()); }

    // In the order the items joined each list; Spawn takes the first released.
    std::vector<Engine::Ref<T>> spawned;
    std::vector<Engine::Ref<T>> released;

private:
    void Prune() {
        std::erase_if(spawned, [](const Engine::Ref<T>& r) { return !r; });
        std::erase_if(released, [](const Engine::Ref<T>& r) { return !r; });
    }

    Factory _factory;
    int _preload;
    int _capacity;
};

}  // namespace TarvoGames
