/*
 * Shows the device's mute on the toggle without notifying, so waking stores nothing, and passes
 * later changes to storage and device.
 */
#include "game/sound/MuteToggle.h"

#include "engine/platform/DeviceMute.h"
#include "engine/platform/StoredSettings.h"

using namespace Engine;

void MuteToggle::Awake() {
    if (Toggle* t = toggle.get()) t->SetIsOnWithoutNotify(DeviceMute::IsMuted());
}

void MuteToggle::SetMuted(bool muted) {
    StoredSettings::SetInt(MutedKey, muted ? 1 : 0);
    DeviceMute::Set(muted);
}
