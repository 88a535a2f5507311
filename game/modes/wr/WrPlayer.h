#pragma once
#include <cstdint>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "engine/physics/RaycastHit.h"
#include "engine/spline/SplineFollower.h"

#include "game/whip/WhipController.h"
class WrWhipBone;

// The runner: a character carried along the level's path by the path follower on its own object, from the
// in-game state on, and steered sideways by the horizontal drag of the pointer. Its whip shows _nbStacks
// segments (never fewer than minWhipLength): a pick-up adds one, a saw cuts it back and the cut-off segments
// fly off as collectibles. A wall within 5 units ahead starts the attack animation. When play ends it stops
// and dances.
class WrPlayer : public Engine::Behaviour {
public:
    // Whip chain parameters while running, and during a keyboard strike.
    float walkingDamping = 0.1f;
    float walkingElasticity = 0.1f;
    float whippingDamping = 0.1f;
    float whippingElasticity = 0.1f;
    // World units per second along the path while playing.
    float speed = 5;
    // Lateral offset in world units per pixel of horizontal drag.
    float sensitivity = 0.01f;
    // The lateral offset stays within -xLimit .. xLimit.
    float xLimit = 2;
    // Segments that are always shown.
    int minWhipLength = 3;
    // Layers of the walls the probe looks for.
    int wallLayerMask = 0;
    // Spawned for each segment a cut removes.
    Engine::TemplateRef collectibleTemplate;
    // The whip's segments, in ID order (root-most first).
    std::vector<Engine::Ref<WrWhipBone>> whipBones;

    void OnInGameEnter();
    void OnInGameExit();
    // One segment more, without upper bound.
    void Grow();
    // A saw touched segment id: the segments from id on go (never below minWhipLength), and as many
    // collectibles fly off as segments were lost (at most as many as the whip has).
    void Cut(int id);

    int nbStacks() const { return _nbStacks; }
    WhipController* whipController() const { return _whipController.get(); }
    Engine::Animator* animator() const { return _animator.get(); }
    Engine::SplineFollower* splineFollower() const { return _splineFollower.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ShowSegments();
    void SetWhip(float damping, float elasticity);
    void Complain(const char* problem, uint32_t bit);

    Engine::Ref<WhipController> _whipController;
    Engine::Ref<Engine::Animator> _animator;
    int _nbStacks = 0;
    Engine::Ref<Engine::SplineFollower> _splineFollower;
    float _previousXPos = 0;
    float _dragAmount = 0;
    Engine::RaycastHit _raycastHit;
    uint32_t complained_ = 0;
};
