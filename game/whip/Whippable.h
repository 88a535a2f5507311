#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Vector3.h"
#include "game/data/BoolScriptableData.h"
#include "game/data/ScriptableEvent.h"
#include "game/data/TransformRef.h"
#include "game/data/WhipControllerRef.h"
#include "game/whip/BoneCollider.h"

namespace Engine {
class ImpulseSource;
}

class WhipController;

// Base of everything the whip can hit or grab. A contact of the whip's chain with the BoneCollider on the
// same object arms one interaction: with the finger up it is a slap (hit effect, slap event, haptic tick,
// camera shake), with the finger down it grabs a holdable object, which then hangs at the whip's tip until
// the input-released event lets it go. Further contacts are ignored until the release (Ready -> Spent, or
// Ready -> Held -> Ready). Subclasses override the steps below, declared in the order of the contract.
class Whippable : public Engine::Behaviour {
public:
    TarvoGames::Internal::DataBank::WhipControllerRef* whipControllerRef = nullptr;
    // Spawned where a slap lands, unrotated and unparented.
    Engine::TemplateRef hitFX;
    // Whether a slap shakes the camera (needs an ImpulseSource on the same object).
    bool cameraShake = false;
    // True while the pointer is down; written by the whip controller.
    TarvoGames::Internal::DataBank::BoolScriptableData* inputPressed = nullptr;
    // Optional: raised on every slap and every grab.
    TarvoGames::Internal::DataBank::ScriptableEvent<>* onWhipSlap = nullptr;
    TarvoGames::Internal::DataBank::ScriptableEvent<>* onWhipHold = nullptr;
    bool holdable = false;
    // Optional: a shared, mesh-rendered decal moved to each contact.
    TarvoGames::Internal::DataBank::TransformRef* decalTransformRef = nullptr;

    // 1. Takes the impulse source and the BoneCollider of this object and hears the collider's contacts.
    void Awake() override;
    // 2. While held, follows the whip.
    void Update() override;

protected:
    // 3. A contact of the whip at a world position: the first one while ready arms an interaction.
    virtual void OnWhipCollision(const Engine::Vector3& contactPosition);
    // 4. To the whip's tip; the rotation is kept.
    virtual void FollowWhip();
    // 5. Slap or grab, by the pointer and holdable; then the decal.
    virtual void Interact();

public:
    // 6. Bound to the input-released event: a held object lets go and is ready again; its collider comes
    // back 0.5 s later.
    virtual void OnInputReleased();

protected:
    // 7. Raises the hold event, hangs on the whip, and turns the chain collider off.
    virtual void OnHoldEnter();
    // 8. Hit effect, slap event, haptic tick, camera shake.
    virtual void OnSlap();

public:
    void OnDestroy() override;

    // The live whip controller through whipControllerRef, or nullptr.
    WhipController* Controller() const;

    // State, for tests and the console.
    bool active() const { return _active; }
    bool held() const { return _held; }
    Engine::Vector3 collisionPosition() const { return _collisionPosition; }
    BoneCollider* dynamicCollider() const { return _dynamicCollider.get(); }

protected:
    Engine::Ref<BoneCollider> _dynamicCollider;
    Engine::Vector3 _collisionPosition;
    bool _active = true;
    bool _held = false;

    // A configuration problem, reported once per object and kind.
    void Report(const char* problem, uint32_t bit);

private:
    friend class WhipModule;
    Engine::Ref<Engine::ImpulseSource> _impulseSource;
    Engine::Ref<BoneCollider> subscribedTo_;
    uint32_t reported_ = 0;
};
