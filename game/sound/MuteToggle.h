#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"

// The menu's sound switch: its toggle is on while the game is muted. The choice is stored under
// "Audio.Muted" (1 muted, 0 not) and applied to the device's mute at once, so it holds on the next launch.
class MuteToggle : public Engine::Behaviour {
public:
    static constexpr const char* MutedKey = "Audio.Muted";

    // Optional: shown in the state the game is in when the object wakes.
    Engine::Ref<Engine::Toggle> toggle;

    void Awake() override;
    // Bound to the toggle's onValueChanged.
    void SetMuted(bool muted);
};
