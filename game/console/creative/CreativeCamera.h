#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "game/console/core/JoystickData.h"
#include "game/console/core/ZoomSliderData.h"

namespace TarvoGames::TarvoCreative {

// A free camera for footage: a copy of the main camera that, switched on, draws instead of it. The console's
// joystick and spring-back sliders fly it; it can follow the main camera's motion and clear to a solid colour
// for keying. Lives on its own persistent object ("Tarvo Creative Camera", made by CreativeDefaultDebugs).
class CreativeCamera : public Engine::Behaviour {
public:
    // The camera to return to: the main camera as it was when this one was last switched on (or at creation).
    Engine::Ref<Engine::Camera> previousCamera;
    // The creative camera itself, added on creation.
    Engine::Ref<Engine::Camera> cameraComponent;
    // Where previousCamera was at the end of the last frame.
    Engine::Vector3 previousMainCameraPosition;
    // Rates per frame, not per second: the joystick pans 1/3 of a unit a frame at full deflection (x right,
    // y up), zoom dollies along the view, yaw, roll and pitch turn by that many degrees a frame.
    TarvoConsole::JoystickData offset;
    TarvoConsole::ZoomSliderData zoom;
    TarvoConsole::ZoomSliderData yaw;
    TarvoConsole::ZoomSliderData roll;
    TarvoConsole::ZoomSliderData pitch;
    // Moves along with the main camera.
    bool FollowMainCamera = false;
    // The clear mode and colour GreenBackground = false puts back.
    Engine::CameraClearFlags previousClearFlags = Engine::CameraClearFlags::Skybox;
    Engine::Color previousColor;

    // previousCamera; when it is none (never set, or destroyed by a scene load) the current main camera first.
    Engine::Camera* PreviousCamera();
    bool IsActive() const;
    // On: remembers the main camera and draws instead of it. Off: the remembered camera draws again.
    void SetActive(bool active);
    Engine::Color GreenBackgroundColor() const;
    // Takes effect only while GreenBackground is on.
    void SetGreenBackgroundColor(Engine::Color color);
    bool GreenBackground() const;
    void SetGreenBackground(bool on);
    Engine::Vector3 AbsolutePosition() const;
    void SetAbsolutePosition(Engine::Vector3 position);
    float FieldOfView() const;
    void SetFieldOfView(float degrees);
    // Back to the main camera's place, rotation and field of view, following it, without the coloured background.
    void Reset();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
};

}  // namespace TarvoGames::TarvoCreative
