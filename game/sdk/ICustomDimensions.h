#pragma once
#include <string>

namespace TarvoGames {

// Up to three custom dimensions that analytics attach to the events tracked after they are set.
class ICustomDimensions {
public:
    virtual ~ICustomDimensions() = default;
    virtual void SetCustomDimension01(const std::string& dimension) = 0;
    virtual void SetCustomDimension02(const std::string& dimension) = 0;
    virtual void SetCustomDimension03(const std::string& dimension) = 0;
};

}  // namespace TarvoGames
