#include "engine/platform/Haptics.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
int lightImpacts = 0;
}

void Haptics::LightImpact() {
    // Counts belong to one run, like the rest of the engine's state.
    static const bool hooked = (FrameLoop::AddResetHook(&Haptics::Reset), true);
    (void)hooked;
    ++lightImpacts;
    Log::Raw("[haptic] light impact");
}

int Haptics::lightImpactCount() { return lightImpacts; }

void Haptics::Reset() { lightImpacts = 0; }

}  // namespace Engine
