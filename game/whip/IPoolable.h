#pragma once

namespace TarvoGames {

// Something a Pool hands out and takes back: told when it leaves the pool and when it returns.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnSpawned() = 0;
    virtual void OnReleased() = 0;
};

}  // namespace TarvoGames
