/*
 * Turns collision and trigger callbacks into one-shot sounds: the handlers choose a volume, and
 * Play decides whether the sound may start.
 */
#include "game/sound/ContactSound.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

using namespace Engine;

void ContactSound::Play(float volumeScale) {
    AudioSource* s = source.get();
    if (!s) {
        if (!warned_) Log::Warning("ContactSound on '" + sceneObject().name + "': no source to play");
        warned_ = true;
        return;
    }
    const double now = Time::realtimeSinceStartup();
    // A refused sound leaves last_ alone, so steady contacts still sound once per interval.
    if (now - awake_ < quietSeconds || now - last_ < interval) return;
    last_ = now;
    s->PlayOneShot(s->clip, volumeScale);
}

void ContactSound::Awake() { awake_ = Time::realtimeSinceStartup(); }

void ContactSound::OnCollisionEnter(const Collision& collision) {
    const float speed = collision.relativeVelocity.magnitude();
    if (speed < minimumSpeed) return;
    // The floor avoids dividing by zero when both speeds are equal. With the defaults, speed 5
    // gives t = 3 / 6 = 0.5 and volume 0.3 + 0.7 * 0.5 = 0.65.
    const float span = std::max(fullSpeed - minimumSpeed, 1e-3f);
    const float t = std::clamp((speed - minimumSpeed) / span, 0.0f, 1.0f);
    Play(minimumVolume + (1.0f - minimumVolume) * t);
}

void ContactSound::OnTriggerEnter(Collider& other) {
    // Only bodies fall in: static scenery overlapping the trigger is not news.
    if (triggers && other.attachedRigidBody()) Play(1.0f);
}
