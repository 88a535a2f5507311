#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/whip/Whippable.h"

// A wall across the runner track, on the wall layer (the runner's probe sees it) with the BoneCollider the
// whip hits. Every slap during the attack's strike window (the whip controller's CanWhip) takes one health:
// the crack overlay shows the material for the damage taken so far and the wall shakes; at zero health the
// intact wall gives way to its physical pieces, which are blown forward. A wall never gets spent by a
// contact; a broken one takes no more.
class WrWall : public Whippable {
public:
    int maxHealth = 3;
    // The wall in one piece, and in separate rigid pieces (inactive until it breaks).
    Engine::Ref<Engine::SceneObject> wallNonPhysic;
    Engine::Ref<Engine::SceneObject> wallPhysic;
    // The crack overlay, hidden when the wall breaks.
    Engine::Ref<Engine::SceneObject> crack;
    // Spawned 1.5 units above the wall, turned 180 degrees about x.
    Engine::TemplateRef destroyFx;
    // Indexed by damage taken: materials[d] shows after d slaps; beyond the last, the last one stays.
    std::vector<Engine::Material*> materials;
    Engine::Ref<Engine::MeshRenderer> cracksMeshRenderer;

    // One health less: next crack stage, a shake, and the break at zero.
    void TakeDamage();
    void DestroyWall();

    int currentHealth() const { return _currentHealth; }
    bool broken() const { return broken_; }
    const std::vector<Engine::Ref<Engine::RigidBody>>& rigidbodies() const { return _rigidbodies; }

    void Awake() override;
    // A wall is never held: nothing to let go.
    void OnInputReleased() override;

protected:
    void OnWhipCollision(const Engine::Vector3& contactPosition) override;
    void OnSlap() override;

private:
    void Complain(const char* problem, uint32_t bit);

    int _currentHealth = 0;
    std::vector<Engine::Ref<Engine::RigidBody>> _rigidbodies;
    std::vector<Engine::RigidBody*> bodiesScratch_;  // the break's search, sized at load
    Engine::Ref<Engine::Collider> _collider;
    bool broken_ = false;
    uint32_t complained_ = 0;
};
