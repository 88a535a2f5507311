#pragma once

namespace TarvoGames {

// The SDK's start-up registration: its start-up hook, its scheduler and the back-ends this build ships, in
// their fixed order (the development mediator, the local attribution, the local analytics). Call once at
// start-up, before the first scene loads; later calls do nothing.
class SdkModule {
public:
    static void Register();
};

}  // namespace TarvoGames
