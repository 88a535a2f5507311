/*
 * Reacts to the whip touching an object. Contacts arrive through the collider subscription made in
 * Awake and count only while _active is set; Interact then chooses slap or hold from the shared
 * pressed flag and places the fading decal. A held object copies the whip tip's position in Update
 * until OnInputReleased lets it go, re-arms it and sends the whip back to rest. The collider comes
 * back later through a delayed callback, so the whip cannot touch the object again at once.
 */
#include "game/whip/Whippable.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/effects/ImpulseSource.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Haptics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/springbone/SpringBoneChain.h"
#include "engine/tween/Tweens.h"
#include "game/whip/ConfigurationError.h"
#include "game/whip/VURUtilities.h"
#include "game/whip/WhipController.h"

using Engine::Ref;
using Engine::Vector3;

namespace {

// One distinct bit per problem, passed to the reporter together with reported_.
enum Problem : uint32_t {
    kNoCollider = 1u << 0,
    kNoController = 1u << 1,
    kNoImpulse = 1u << 2,
    kNoDecalRenderer = 1u << 3,
    kNoInputPressed = 1u << 4,
    kNoHitFX = 1u << 5,
    kNoLastBone = 1u << 6,
};

// How far in front of the contact, along world z, the decal sits.
constexpr float kDecalOffset = 0.2f;
constexpr float kDecalFadeSeconds = 2.0f;
// How long a released object stays out of the whip's reach.
constexpr float kColliderPauseSeconds = 0.5f;

}  // namespace

void Whippable::Report(const char* problem, uint32_t bit) {
    ConfigurationError::Report(*this, "Whippable", problem, reported_, bit);
}

void Whippable::Awake() {
    _impulseSource = GetComponent<Engine::ImpulseSource>();
    if (cameraShake && !_impulseSource) Report("cameraShake is on but there is no ImpulseSource", kNoImpulse);
    _dynamicCollider = GetComponent<BoneCollider>();
    if (BoneCollider* c = _dynamicCollider.get()) {
        c->SubscribeOnCollision(BoneColliderBase::CollisionHandler::Of(this, &Whippable::OnWhipCollision));
        // Remembers exactly which collider holds the subscription, so OnDestroy removes it from
        // that one.
        subscribedTo_ = c;
    } else {
        Report("no BoneCollider on the same object; the whip cannot touch it", kNoCollider);
    }
}

void Whippable::OnDestroy() {
    // The handler is built from the same object and method as in Awake, so that it matches the one
    // subscribed there.
    if (BoneCollider* c = subscribedTo_.get())
        c->UnsubscribeOnCollision(BoneColliderBase::CollisionHandler::Of(this, &Whippable::OnWhipCollision));
    subscribedTo_.Reset();
}

WhipController* Whippable::Controller() const {
    // Null both when the asset is not set and when no live controller is published in it.
    return whipControllerRef ? whipControllerRef->whipController.get() : nullptr;
}

void Whippable::Update() {
    if (_held) FollowWhip();
}

void Whippable::OnWhipCollision(const Vector3& contactPosition) {
    if (!_active) return;
    // Cleared before Interact, so a contact raised while its listeners run is ignored.
    _active = false;
    _collisionPosition = contactPosition;
    Interact();
}

void Whippable::FollowWhip() {
    WhipController* whip = Controller();
    Engine::Transform* tip = whip ? whip->LastBone() : nullptr;
    if (!tip) {
        // A missing controller and a missing tip are reported as separate problems.
        Report(whip ? "the whip has no lastBone to follow" : "no whip controller published in whipControllerRef",
               whip ? kNoLastBone : kNoController);
        return;
    }
    transform().SetPosition(tip->position());
}

void Whippable::Interact() {
    bool pressed = false;
    if (inputPressed) inputPressed->TryGetValue(pressed);
    else Report("inputPressed is not set", kNoInputPressed);
    // Pointer up means slap, pointer down means hold. With the pointer down on an object that is
    // not holdable neither runs, but the decal is still placed.
    if (!pressed) OnSlap();
    else if (holdable) OnHoldEnter();

    if (!decalTransformRef) return;
    Engine::Transform* decal = decalTransformRef->transform.get();
    if (!decal) return;
    decal->SetPosition(_collisionPosition + Vector3::forward() * kDecalOffset);
    auto* renderer = decal->sceneObject().GetComponent<Engine::MeshRenderer>();
    if (!renderer) {
        Report("the decal has no MeshRenderer to fade", kNoDecalRenderer);
        return;
    }
    // One fade at a time: a fade still running from an earlier hit would keep writing its alpha.
    Engine::Tweens::Kill(renderer);
    Engine::Material& material = renderer->material();
    Engine::Color c = material.color();
    // An earlier fade may have left the alpha anywhere down to 0, so each hit starts again from
    // fully opaque.
    c.a = 1;
    material.SetColor(c);
    Engine::Tweens::Fade(material, 0.0f, kDecalFadeSeconds).SetLink(renderer);
}

void Whippable::OnSlap() {
    if (hitFX) Engine::Instantiate(hitFX, _collisionPosition, Engine::Quaternion::identity(), nullptr);
    else Report("hitFX is not set", kNoHitFX);
    if (onWhipSlap) onWhipSlap->Invoke();
    Engine::Haptics::LightImpact();
    if (cameraShake) {
        if (Engine::ImpulseSource* s = _impulseSource.get()) s->GenerateImpulse();
    }
}

void Whippable::OnHoldEnter() {
    if (onWhipHold) onWhipHold->Invoke();
    _held = true;
    // The object rides on the tip from now on, so its collider stays off until half a second after
    // the release.
    if (BoneCollider* c = _dynamicCollider.get()) c->SetEnabled(false);
}

void Whippable::OnInputReleased() {
    // The release may concern another object; only the held one responds.
    if (!_held) return;
    _active = true;
    _held = false;
    // The delay is not tied to this object and may fire after it is destroyed, so the callback
    // captures a Ref and checks it instead of using this.
    Ref<BoneCollider> collider = _dynamicCollider;
    TarvoGames::VURUtilities::Delay(kColliderPauseSeconds, [collider] {
        if (BoneCollider* c = collider.get()) c->SetEnabled(true);
    });
    WhipController* whip = Controller();
    if (!whip) {
        Report("no whip controller published in whipControllerRef", kNoController);
        return;
    }
    // Undoes the disabling done by the controller in lever mode.
    if (Engine::SpringBoneChain* chain = whip->SpringChain()) chain->SetEnabled(true);
    // The controller clears the pressed flag before raising its release event, so the return is
    // not refused as a continuing hold.
    StartRoutine(whip->ResetWhipPosition(0));
}
