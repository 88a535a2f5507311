#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// Plays its source's clip when something lands on its object: a contact that begins faster than
// minimumSpeed, louder up to fullSpeed (a body dropping on the ground thuds, one brushing it does not). With
// triggers, a body entering the object's trigger plays too (a body falling into lava). At most one sound
// every interval seconds of real time, so a ragdoll's limbs landing together make one sound.
class ContactSound : public Engine::Behaviour {
public:
    Engine::Ref<Engine::AudioSource> source;  // required
    // World units per second of relative speed; 0 <= minimumSpeed < fullSpeed.
    float minimumSpeed = 2.0f;
    float fullSpeed = 8.0f;
    // Quietest sound, at minimumSpeed: 0..1 of the source's volume.
    float minimumVolume = 0.3f;
    // Seconds of real time.
    float interval = 0.15f;
    bool triggers = false;
    // Seconds of real time after the object wakes in which nothing plays: a scene's bodies settling.
    float quietSeconds = 1.0f;

    void Awake() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void Play(float volumeScale);
    double last_ = -1e9;
    double awake_ = 0;
    bool warned_ = false;
};
