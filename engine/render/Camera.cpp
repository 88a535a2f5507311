/*
 * Keeps a shared list of the enabled cameras, picks from it the one that draws, and converts
 * between pixels, viewport fractions and world points. The conversions compute from the transform,
 * field of view and screen size rather than from the matrices, so a change to the projection has
 * to be made in ViewDirection and WorldToViewportPoint as well.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderModule.h"

namespace Engine {

namespace {
struct CameraState {
    std::vector<Camera*> enabled;
    Ref<Camera> chosen;
};
CameraState& cameraState() {
    static CameraState s;
    return s;
}
}  // namespace

void Camera::OnEnable() {
    RenderModule::Install();
    cameraState().enabled.push_back(this);
}

void Camera::OnDisable() { std::erase(cameraState().enabled, this); }

Camera* Camera::main() {
    for (Camera* c : cameraState().enabled)
        if (c->sceneObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

Camera* Camera::current() {
    // A chosen camera that is disabled stays recorded, so it takes over again as soon as it is
    // enabled.
    if (Camera* c = cameraState().chosen.get(); c && c->isActiveAndEnabled()) return c;
    if (Camera* m = main()) return m;
    // The strict comparison keeps the camera enabled first when depths tie.
    Camera* best = nullptr;
    for (Camera* c : cameraState().enabled)
        if (!best || c->depth < best->depth) best = c;
    return best;
}

void Camera::SetCurrent(Camera* camera) { cameraState().chosen = camera; }

const std::vector<Camera*>& Camera::allCameras() { return cameraState().enabled; }

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    return Matrix4x4::View(t.position(), t.rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
    // Keeps near above zero and far beyond near, so that the depth range is never empty: planes 0
    // and 0 become 0.0001 and 0.0011.
    float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    return Matrix4x4::Perspective(fieldOfView, aspect(), n, f);
}

// z is left at 1, so scaling the result by a distance gives the point at that depth. At 60 degrees
// the middle of the top edge gives (0, 0.577, 1).
Vector3 Camera::ViewDirection(Vector2 pixel) const {
    float h = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float nx = pixel.x / static_cast<float>(Screen::width()) * 2.0f - 1.0f;
    float ny = pixel.y / static_cast<float>(Screen::height()) * 2.0f - 1.0f;
    return {nx * h * aspect(), ny * h, 1.0f};
}

Ray Camera::ScreenPointToRay(Vector2 pixel) const {
    Vector3 local = ViewDirection(pixel);
    const Transform& t = transform();
    Quaternion q = t.rotation();
    Vector3 origin = t.position() + q * (local * nearClipPlane);
    return Ray(origin, q * local);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
    float h = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // Points on the camera's plane have no screen position; keep the numbers finite.
    float z = std::fabs(local.z) < 1e-6f ? (local.z < 0 ? -1e-6f : 1e-6f) : local.z;
    // Dividing by depth undoes ViewDirection: at 60 degrees the local point (0, 0.577, 1) gives ny
    // = 1 and a viewport y of 1.
    float nx = local.x / (z * h * aspect()), ny = local.y / (z * h);
    return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector3 local = ViewDirection(screen.xy()) * screen.z;
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

}  // namespace Engine
