#pragma once
#include <string>

#include "game/sdk/IAttribution.h"

namespace TarvoGames {

// The attribution back-end of this build: attribution events become rows of kind "attribution" in the shared
// outbox, beside the analytics rows.
class LocalAttribution : public IAttributionWithInitializationCallback {
public:
    static constexpr const char* TypeName = "TarvoGames.LocalAttribution";
    static void Register();

    using IAttributionWithInitializationCallback::Initialize;
    // Opens the outbox and reports at once.
    void Initialize(std::function<void()> onInitialized) override;
    void TrackEvent(const std::string& eventName) override;
};

}  // namespace TarvoGames
