#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/SkinnedMeshRenderer.h"

class WrPlayer;

// One segment of the runner's whip, with a trigger collider and a skinned mesh renderer on its object. A
// visible segment is also a collidable one; a saw that enters its trigger cuts the whip at this segment.
class WrWhipBone : public Engine::Behaviour {
public:
    // The segment's index in the player's whipBones, given by the player on start.
    int ID() const { return _ID; }
    void SetID(int id) { _ID = id; }

    // Shows and arms the segment, or hides and disarms it: the collider and the renderer together.
    void SetActive(bool b);

    Engine::Collider* collider() const { return _collider.get(); }
    Engine::SkinnedMeshRenderer* skinnedMeshRenderer() const { return _skinnedMeshRenderer.get(); }
    WrPlayer* player() const { return _player.get(); }

    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<Engine::Collider> _collider;
    Engine::Ref<Engine::SkinnedMeshRenderer> _skinnedMeshRenderer;
    int _ID = 0;
    Engine::Ref<WrPlayer> _player;
    uint32_t reported_ = 0;
};
