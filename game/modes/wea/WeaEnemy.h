#pragma once
#include <cstdint>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/data/TransformRef.h"
#include "game/whip/PuppetManager.h"
#include "game/whip/Whippable.h"

// An enemy of an enemy-attack level, on the root of a ragdoll character (with its animator and the
// BoneCollider the whip hits). It walks a little toward the player when its step starts; a slap flings its
// ragdoll away from the whip and kills it 0.2 s later; a grab hangs it by hangUpLimb at the whip's tip and
// the release drops it and kills it 0.5 s later; a death zone kills it at once. Death happens once: the
// ragdoll stays down, onDeath is raised, every material of its renderers loses its colour and the whip
// touches it no more.
class WeaEnemy : public Whippable {
public:
    // Raised once, on death; code subscribes (the enemy's step).
    Engine::CallbackList<> onDeath;
    // The limb by which the enemy hangs from the whip. Required.
    Engine::Ref<Engine::RigidBody> hangUpLimb;
    // Speed given to the hips by a slap, in units per second.
    float ejectionForce = 10;
    // The player, whom the walk approaches. Required.
    TarvoGames::Internal::DataBank::TransformRef* playerTransformRef = nullptr;

    bool dead() const { return _dead; }
    int health() const { return _health; }
    PuppetManager* puppetManager() const { return _puppetManager.get(); }

    // Walks over 1 s to 30 % of the horizontal gap to the player, with "Forward" at 0.65 on the way.
    void WalkTowardsPlayer();
    // Once only: ragdoll for good, raise onDeath, grey out.
    void Die();

    void Awake() override;
    void OnInputReleased() override;

protected:
    // A dead enemy ignores the whip.
    void OnWhipCollision(const Engine::Vector3& contactPosition) override;
    void FollowWhip() override;
    void OnHoldEnter() override;
    void OnSlap() override;

private:
    void Ragdollize();
    void Complain(const char* problem, uint32_t bit);

    int _health = 1;
    Engine::Ref<PuppetManager> _puppetManager;
    bool _dead = false;
    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> _skinnedMeshRenderers;
    std::vector<Engine::Ref<Engine::MeshRenderer>> _meshRenderers;
    Engine::Ref<Engine::Animator> _animator;
    uint32_t complained_ = 0;
};
