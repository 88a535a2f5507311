/*
 * Turns whip events and outside calls into an enemy's ragdoll, throw, hanging and death. A slap
 * and a release both reach Die through delayed callbacks, and other code may call it directly, so
 * _dead decides which call counts. The callbacks hold a Ref and look the enemy up again when they
 * fire, so one gone by then is skipped. Awake has to run first, since it fills the puppet manager,
 * animator and renderer references used later.
 */
#include "game/modes/wea/WeaEnemy.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"
#include "game/whip/ConfigurationError.h"
#include "game/whip/PuppetManager.h"
#include "game/whip/VURUtilities.h"
#include "game/whip/WhipController.h"

using namespace Engine;
using TarvoGames::VURUtilities;

namespace {

// One bit each, so complained_ can hold any combination of them.
enum Problem : uint32_t { NoPuppetManager = 1, NoHangUpLimb = 2, NoPlayer = 4, NoWhip = 8, NoHips = 16 };

constexpr float kWalkForward = 0.65f;
constexpr float kWalkShare = 0.3f;
constexpr float kWalkSeconds = 1.0f;
constexpr float kSlapDeathDelay = 0.2f;
constexpr float kRearmDelay = 0.25f;
constexpr float kReleaseDeathDelay = 0.5f;

}  // namespace

void WeaEnemy::Complain(const char* problem, uint32_t bit) {
    ConfigurationError::Report(*this, "WeaEnemy", problem, complained_, bit);
}

void WeaEnemy::Awake() {
    Whippable::Awake();
    _puppetManager = sceneObject().GetComponentInParent<PuppetManager>();
    if (!_puppetManager) Complain("no PuppetManager on the enemy or above it", NoPuppetManager);
    _skinnedMeshRenderers.clear();
    _meshRenderers.clear();
    std::vector<SkinnedMeshRenderer*> skinned;
    sceneObject().GetComponentsInChildren(skinned);
    for (SkinnedMeshRenderer* r : skinned) _skinnedMeshRenderers.emplace_back(r);
    std::vector<MeshRenderer*> plain;
    sceneObject().GetComponentsInChildren(plain);
    for (MeshRenderer* r : plain) _meshRenderers.emplace_back(r);
    // The copies the death greys out, made now rather than in the frame of the death.
    for (SkinnedMeshRenderer* r : skinned) r->PrepareOwnMaterials();
    for (MeshRenderer* r : plain) r->PrepareOwnMaterials();
    _animator = GetComponent<Animator>();
}

void WeaEnemy::Ragdollize() {
    if (PuppetManager* pm = _puppetManager.get()) pm->Ragdollize(false);
    else Complain("no PuppetManager on the enemy or above it", NoPuppetManager);
}

void WeaEnemy::WalkTowardsPlayer() {
    if (Animator* a = _animator.get()) a->SetFloat("Forward", kWalkForward);
    Transform* player = playerTransformRef ? playerTransformRef->transform.get() : nullptr;
    if (!player) {
        Complain("playerTransformRef names no published transform", NoPlayer);
        return;
    }
    Vector3 e = transform().position();
    Vector3 p = player->position();
    // Levelling the target with the enemy keeps the walk horizontal. With the enemy at x 2 and the
    // player at x 12, it stops at x 5.
    p.y = e.y;
    Ref<Animator> animator = _animator;
    Tweens::Move(transform(), e + (p - e) * kWalkShare, kWalkSeconds).OnComplete([animator] {
        if (Animator* a = animator.get()) a->SetFloat("Forward", 0);
    });
}

void WeaEnemy::OnSlap() {
    Whippable::OnSlap();
    Ragdollize();
    WhipController* whip = Controller();
    RigidBody* hips = nullptr;
    if (PuppetManager* pm = _puppetManager.get()) hips = pm->hips.get();
    if (!whip) Complain("no whip controller published in whipControllerRef", NoWhip);
    else if (!hips) Complain("the PuppetManager has no hips to throw", NoHips);
    else {
        Vector3 away = (transform().position() - whip->transform().position()).normalized();
        // Adding up to a unit vector tilts the throw: for a level away of (1, 0, 0), d is about
        // (0.71, 0.71, 0), so an ejectionForce of 10 gives about 7.1 sideways and 7.1 upward.
        Vector3 d = (away + Vector3::up()).normalized();
        hips->AddForce(d * ejectionForce, ForceMode::VelocityChange);
    }
    --_health;
    // Health starts at 1, so the first slap schedules the death. The test is for equality, so a
    // further slap, taking health to -1, schedules no second one.
    if (_health == 0) {
        Ref<WeaEnemy> self(this);
        VURUtilities::Delay(kSlapDeathDelay, [self] {
            if (WeaEnemy* e = self.get()) e->Die();
        });
    }
}

void WeaEnemy::OnHoldEnter() {
    Whippable::OnHoldEnter();
    // A kinematic limb is not moved by forces or gravity, so it stays where FollowWhip puts it
    // while the rest of the body hangs from it.
    if (RigidBody* limb = hangUpLimb.get()) limb->isKinematic = true;
    else Complain("hangUpLimb is not set", NoHangUpLimb);
    Ragdollize();
}

void WeaEnemy::FollowWhip() {
    WhipController* whip = Controller();
    Transform* tip = whip ? whip->LastBone() : nullptr;
    RigidBody* limb = hangUpLimb.get();
    if (!tip || !limb) return;
    limb->SetPosition(tip->position());
}

void WeaEnemy::OnInputReleased() {
    // Without this guard, a release would schedule the death of an enemy that was never held.
    if (!_held) return;
    Whippable::OnInputReleased();
    Ref<WeaEnemy> self(this);
    VURUtilities::Delay(kRearmDelay, [self] {
        // Die may come before this delay ends, for instance in a death zone; the _dead check keeps
        // a corpse from becoming active again.
        if (WeaEnemy* e = self.get(); e && !e->_dead) e->_active = true;
    });
    if (RigidBody* limb = hangUpLimb.get()) limb->isKinematic = false;
    VURUtilities::Delay(kReleaseDeathDelay, [self] {
        if (WeaEnemy* e = self.get()) e->Die();
    });
}

void WeaEnemy::OnWhipCollision(const Vector3& contactPosition) {
    // A collider turned back on after a release would otherwise offer the corpse to the whip again.
    if (_dead) return;
    Whippable::OnWhipCollision(contactPosition);
}

void WeaEnemy::Die() {
    if (_dead) return;
    Ragdollize();
    // Set before onDeath runs, so a listener that calls Die again returns at the top instead of
    // raising the event twice.
    _dead = true;
    // Death is final: no more contacts, and the whip passes through the body.
    _active = false;
    if (BoneCollider* c = _dynamicCollider.get()) c->SetEnabled(false);
    onDeath.Invoke();
    static const int saturation = Shader::PropertyToID("_HSV_S");
    static const int value = Shader::PropertyToID("_HSV_V");
    auto greyOut = [](Renderer& r) {
        for (Material* m : r.materials()) {
            m->SetFloat(saturation, -1);
            m->SetFloat(value, 0);
        }
    };
    for (const auto& r : _skinnedMeshRenderers)
        if (Renderer* renderer = r.get()) greyOut(*renderer);
    for (const auto& r : _meshRenderers)
        if (Renderer* renderer = r.get()) greyOut(*renderer);
}
