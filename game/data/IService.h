#pragma once

namespace TarvoGames::Internal::DataBank {

// Marks a self-registering service (ServiceBase).
class IService {
public:
    virtual ~IService() = default;
};

}  // namespace TarvoGames::Internal::DataBank
