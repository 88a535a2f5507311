/*
 * Turns whip contacts into damage on a wall and, when its health runs out, into a break. A contact
 * arrives in OnWhipCollision, which records the point and calls Interact; OnSlap, while the whip
 * controller is in its strike window, takes one health through TakeDamage, and the last one calls
 * DestroyWall. _active gates both entry points, and DestroyWall clears it for good.
 */
#include "game/modes/wr/WrWall.h"

#include "engine/assets/Instantiate.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/tween/Tweens.h"
#include "game/whip/ConfigurationError.h"
#include "game/whip/WhipController.h"

using namespace Engine;

namespace {

// One bit each, so that complained_ can hold all four at once.
enum Problem : uint32_t { NoCollider = 1, NoCrackRenderer = 2, NoFx = 4, NoWhip = 8 };

constexpr float kShakeSeconds = 0.25f;
constexpr float kShakeStrength = 8.0f;
constexpr int kShakeVibrato = 50;
constexpr float kShakeRandomness = 90.0f;
constexpr float kFxHeight = 1.5f;
constexpr float kPieceSpeed = 10.0f;

}  // namespace

void WrWall::Complain(const char* problem, uint32_t bit) {
    ConfigurationError::Report(*this, "WrWall", problem, complained_, bit);
}

void WrWall::Awake() {
    Whippable::Awake();
    _collider = GetComponent<Collider>();
    if (!_collider) Complain("has no collider of its own for the runner's probe", NoCollider);
    _currentHealth = maxHealth;
    // Room for every body the break can find (the pieces are inactive until then), so that it allocates
    // nothing in play.
    sceneObject().GetComponentsInChildren(bodiesScratch_, true);
    _rigidbodies.reserve(bodiesScratch_.size());
    bodiesScratch_.clear();
}

void WrWall::OnWhipCollision(const Vector3& contactPosition) {
    if (!_active) return;
    // Unlike other whippables the wall stays ready: every contact of a strike may land.
    _collisionPosition = contactPosition;
    Interact();
}

void WrWall::OnSlap() {
    WhipController* whip = Controller();
    if (!whip) {
        Complain("no whip controller published in whipControllerRef", NoWhip);
        return;
    }
    // A wall that takes no more hits is refused here before the base class reacts to the slap.
    if (!whip->CanWhip() || !_active) return;
    Whippable::OnSlap();
    TakeDamage();
}

void WrWall::OnInputReleased() {}

void WrWall::TakeDamage() {
    --_currentHealth;
    // With maxHealth 3 the first hit leaves 2, so damage is 1 and materials[1] shows, not
    // materials[0].
    const int damage = maxHealth - _currentHealth;
    if (damage >= 0 && damage < static_cast<int>(materials.size())) {
        if (MeshRenderer* r = cracksMeshRenderer.get()) r->SetSharedMaterial(materials[static_cast<size_t>(damage)]);
        else Complain("cracksMeshRenderer is not set", NoCrackRenderer);
    }
    Tweens::ShakeRotation(transform(), kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true).SetLink(this);
    if (_currentHealth <= 0) DestroyWall();
}

void WrWall::DestroyWall() {
    // Once: further contacts of the same chain update must not break it again.
    if (broken_) return;
    broken_ = true;
    _active = false;

    // Both colliders go before the pieces appear, so that neither the probe nor the whip meets the
    // intact wall any more.
    if (Collider* c = _collider.get()) c->SetEnabled(false);
    if (BoneCollider* c = _dynamicCollider.get()) c->SetEnabled(false);
    if (SceneObject* o = wallNonPhysic.get()) o->SetActive(false);
    if (SceneObject* o = wallPhysic.get()) o->SetActive(true);
    if (SceneObject* o = crack.get()) o->SetActive(false);

    const Vector3 at = transform().position();
    if (destroyFx) Instantiate(destroyFx, at + Vector3::up() * kFxHeight, Quaternion::Euler({180, 0, 0}));
    else Complain("destroyFx is not set", NoFx);

    _rigidbodies.clear();
    bodiesScratch_.clear();
    sceneObject().GetComponentsInChildren(bodiesScratch_);
    for (RigidBody* body : bodiesScratch_) {
        _rigidbodies.emplace_back(body);
        // The added 2 units tilt each push forward: a piece one unit to the side flies about 27
        // degrees off forward. Normalising gives near and far pieces the same push.
        Vector3 direction = (body->position() - at + Vector3::forward() * 2.0f).normalized();
        body->AddForce(direction * kPieceSpeed, ForceMode::VelocityChange);
    }
}
