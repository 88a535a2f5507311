/*
 * Places and pulses the tap marker once a frame, in LateUpdate. It settles on a target, projects
 * it to screen pixels, converts those to canvas units and then sets the scale.
 */
#include "game/modes/wea/WeaTapHint.h"

#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/modes/wea/WeaEnemy.h"

using namespace Engine;

void WeaTapHint::LateUpdate() {
    WeaEnemy* enemy = target_.get();
    // The target is kept until it dies or disappears, so the scene is searched only then, or each
    // frame while nobody is alive.
    if (!enemy || enemy->dead()) {
        enemy = nullptr;
        for (WeaEnemy* e : SceneManager::FindComponents<WeaEnemy>())
            if (!e->dead()) {
                enemy = e;
                break;
            }
        target_ = enemy;
    }
    auto* rect = GetComponent<UiRect>();
    Camera* cam = Camera::main();
    Canvas* canvas = sceneObject().GetComponentInParent<Canvas>();
    if (!rect || !cam || !canvas) return;
    Vector3 screen = enemy ? cam->WorldToScreenPoint(enemy->transform().position() + Vector3{0, height, 0})
                           : Vector3{-1e4f, -1e4f, -1};
    // Behind the camera: out of sight rather than mirrored onto the screen.
    if (screen.z <= 0) screen = {-1e4f, -1e4f, 0};
    // Pixels divided by the canvas scale give canvas units: at scale 2, pixel 600 becomes 300. A
    // scale of zero or less counts as 1, which avoids dividing by zero.
    const float scale = canvas->currentScale() > 0 ? canvas->currentScale() : 1.0f;
    rect->anchoredPosition = Vector2{screen.x, screen.y} / scale;
    // The sine is shifted to 0 to 1, so a pulseSize of 0.2 swings the scale between 1 and 1.2.
    const float pulse = 1.0f + pulseSize * (0.5f + 0.5f * std::sin(static_cast<float>(Time::unscaledTime()) * 6.2831853f * pulseRate));
    transform().SetLocalScale({pulse, pulse, 1});
}
