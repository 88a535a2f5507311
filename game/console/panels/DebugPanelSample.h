#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/console/core/JoystickData.h"
#include "game/console/core/ZoomSliderData.h"

namespace TarvoGames::TarvoConsole {

// A stand-in for game code, for the panel's example scene: when it wakes it registers one member of every kind
// the panel shows (group "Sample", and a static rate in the unnamed group) with DebugConsole, as game code may do
// at run time, and every frame it moves its object by the joystick and writes a read-only status line, so the
// page shows changes made by the game.
class DebugPanelSample : public Engine::Behaviour {
public:
    float speed = 2.5f;
    int lives = 3;
    Engine::Vector2 aim{0.5f, -0.25f};
    Engine::Vector3 spawnPoint{1.0f, 0.0f, 8.0f};
    bool godMode = true;
    std::string playerName = "Tarvo";
    Engine::Color tint{0.95f, 0.55f, 0.15f, 1.0f};
    JoystickData move;
    ZoomSliderData zoom;
    int fired = 0;
    static inline float timeScale = 1.0f;

    void Fire() { ++fired; }
    const std::string& Status() const { return status_; }

    void Awake() override;
    void Update() override;

private:
    std::string status_;
};

}  // namespace TarvoGames::TarvoConsole
