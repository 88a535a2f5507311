#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/render/Matrix4x4.h"

namespace Engine {

// What a camera does to the picture before it draws: a sky gradient (RenderSettings), its background
// colour, the depth only (draws over what is there), or nothing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A perspective view of the scene over the whole screen, looking along its object's forward (+z).
// The current camera draws the scene; enabled cameras of a greater depth then draw over it in depth order
// (one that clears to a colour or the sky hides what came before). Screen positions are pixels from the
// bottom-left corner of the screen.
class Camera : public Behaviour {
public:
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    // Distances along the view direction, in scene units.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Drawing order: greater draws later.
    float depth = 0.0f;

    // The first enabled camera tagged "MainCamera" (in the order they were enabled), or null.
    static Camera* main();
    // The camera that draws: the one chosen by SetCurrent while it is enabled; else the main camera; else
    // the enabled camera of least depth; null when no camera is enabled.
    static Camera* current();
    // Chooses the camera that draws from now on (null goes back to the main camera). It may be enabled later.
    static void SetCurrent(Camera* camera);
    // Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    // Width over height of the screen.
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // The ray from the near plane through a screen pixel (its direction is unit length).
    Ray ScreenPointToRay(Vector2 pixel) const;
    Ray ScreenPointToRay(Vector3 pixel) const { return ScreenPointToRay(pixel.xy()); }
    // Pixel position of a world point, and its distance in front of the camera along the view direction
    // as z (negative behind the camera).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The world point at pixel (x, y) and z units in front of the camera along the view direction.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Like WorldToScreenPoint in fractions of the screen (0 to 1 from the bottom-left).
    Vector3 WorldToViewportPoint(Vector3 world) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // The direction through a point of the view plane at distance 1, in camera space.
    Vector3 ViewDirection(Vector2 pixel) const;
};

}  // namespace Engine
