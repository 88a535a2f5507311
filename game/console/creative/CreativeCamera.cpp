#include "game/console/creative/CreativeCamera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace TarvoGames::TarvoCreative {

using Engine::Camera;
using Engine::Vector3;

Camera* CreativeCamera::PreviousCamera() {
    if (!previousCamera) previousCamera = Camera::main();
    return previousCamera.get();
}

bool CreativeCamera::IsActive() const {
    Camera* c = cameraComponent.get();
    return c && c->enabled();
}

void CreativeCamera::SetActive(bool active) {
    Camera* own = cameraComponent.get();
    if (active) {
        previousCamera = Camera::main();
        Camera::SetCurrent(own);
    } else {
        // None (the remembered camera went with its scene) hands the view back to the main camera.
        Camera::SetCurrent(previousCamera.get());
    }
    if (own) own->SetEnabled(active);
}

Engine::Color CreativeCamera::GreenBackgroundColor() const {
    Camera* c = cameraComponent.get();
    return c ? c->backgroundColor : Engine::Color::clear();
}

void CreativeCamera::SetGreenBackgroundColor(Engine::Color color) {
    if (!GreenBackground()) return;
    cameraComponent->backgroundColor = color;
}

bool CreativeCamera::GreenBackground() const {
    Camera* c = cameraComponent.get();
    return c && c->clearFlags == Engine::CameraClearFlags::SolidColor;
}

void CreativeCamera::SetGreenBackground(bool on) {
    Camera* c = cameraComponent.get();
    if (!c) return;
    if (on) {
        previousClearFlags = c->clearFlags;
        previousColor = c->backgroundColor;
        c->clearFlags = Engine::CameraClearFlags::SolidColor;
    } else {
        c->clearFlags = previousClearFlags;
        // Only when the restored mode is itself a solid colour: the picked green stays for the next time.
        SetGreenBackgroundColor(previousColor);
    }
}

Vector3 CreativeCamera::AbsolutePosition() const { return transform().position(); }

void CreativeCamera::SetAbsolutePosition(Vector3 position) { transform().SetPosition(position); }

float CreativeCamera::FieldOfView() const {
    Camera* c = cameraComponent.get();
    return c ? c->fieldOfView : 0.0f;
}

void CreativeCamera::SetFieldOfView(float degrees) {
    if (Camera* c = cameraComponent.get()) c->fieldOfView = degrees;
}

void CreativeCamera::Reset() {
    if (Camera* main = PreviousCamera()) {
        transform().SetPositionAndRotation(main->transform().position(), main->transform().rotation());
        SetFieldOfView(main->fieldOfView);
    }
    FollowMainCamera = true;
    SetGreenBackground(false);
}

void CreativeCamera::Awake() {
    Camera* own = sceneObject().AddComponent<Camera>();
    cameraComponent = own;
    previousClearFlags = own->clearFlags;
    previousColor = own->backgroundColor;
    previousCamera = Camera::main();
    if (Camera* main = previousCamera.get()) own->fieldOfView = main->fieldOfView;
    // Without a main camera there is nothing to copy: the camera starts where its object is.
    if (Camera* main = PreviousCamera()) {
        transform().SetPositionAndRotation(main->transform().position(), main->transform().rotation());
        previousMainCameraPosition = main->transform().position();
    }
    SetActive(false);
}

void CreativeCamera::Update() {
    Engine::Transform& t = transform();
    t.SetPosition(t.position() + t.right() * (offset.value.x / 3.0f));
    t.SetPosition(t.position() + t.up() * (offset.value.y / 3.0f));
    t.SetPosition(t.position() + t.forward() * (zoom.value / 3.0f));
    // Each world direction is taken as an axis of the object's own frame (Space::Self): the turn is about
    // that direction rotated once more by the object's rotation. The two agree while the camera is level.
    t.Rotate(t.up(), yaw.value, Engine::Space::Self);
    t.Rotate(t.forward(), roll.value, Engine::Space::Self);
    t.Rotate(t.right(), pitch.value, Engine::Space::Self);
    if (FollowMainCamera) {
        if (Camera* main = PreviousCamera())
            t.SetPosition(t.position() - (previousMainCameraPosition - main->transform().position()));
    }
}

void CreativeCamera::LateUpdate() {
    if (Camera* main = PreviousCamera()) previousMainCameraPosition = main->transform().position();
}

}  // namespace TarvoGames::TarvoCreative
