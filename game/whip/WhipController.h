#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Ease.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/springbone/SpringBoneChain.h"
#include "engine/tween/TweenHandle.h"
#include "game/data/BoolScriptableData.h"
#include "game/data/ScriptableEvent.h"
#include "game/data/Vector2ScriptableData.h"
#include "game/data/WhipControllerRef.h"
#include "game/whip/WhipBone.h"

// The one whip of a scene, on the whip's root object beside its spring-bone chain. Turns the primary
// pointer into whip motion: a press aims the whip at what lies under the finger and swings it (pull-back,
// then strike, then back to rest); while an object hangs on the whip the drag turns the whole whip. It
// publishes the pointer-down flag, each release and the drag through shared assets, and does nothing until
// OnInGameEnter. Angles in degrees, times in seconds of scaled time, drags in screen fractions.
class WhipController : public Engine::Behaviour {
public:
    TarvoGames::Internal::DataBank::WhipControllerRef* whipControllerRef = nullptr;
    // The tip; held objects follow it.
    Engine::Ref<Engine::Transform> lastBone;
    // Degrees of turn per unit of drag (a drag across the whole screen width turns it this much).
    float sensitivity = 90;
    // Turn about the local x axis during the pull-back, and the total reached at the end of the strike.
    float anglePullingBack = -30;
    float angleWhip = 90;
    // The pull-back's duration is also the strike's start delay.
    float timePullingBack = 0.15f;
    float timeWhiping = 0.15f;
    float timeComingBack = 0.4f;
    Engine::Ease easePullingback = Engine::Ease::OutQuad;
    Engine::Ease easeWhip = Engine::Ease::InQuad;
    Engine::Ease easeComingBack = Engine::Ease::InOutSine;
    TarvoGames::Internal::DataBank::BoolScriptableData* inputPressed = nullptr;
    // Optional.
    TarvoGames::Internal::DataBank::ScriptableEvent<>* onInputReleased = nullptr;
    TarvoGames::Internal::DataBank::Vector2ScriptableData* dragData = nullptr;
    // What the whip aims at while it drags a lever; needed only in lever mode.
    Engine::Ref<Engine::Transform> leverEnd;
    // Picks one of three swing variants at random; otherwise always the plain one.
    bool multipleWhippingAnimation = false;
    // Whether the controller handles press and release at all.
    bool whipOnClick = true;

    // Turns the forward axis to the world point (world up), then swings.
    void Whip(Engine::Vector3 point);
    // One swing from the current orientation; kills only the tween stored last (a pending strike or a
    // return), so a swing's pull-back keeps running under a new one.
    void Whip();
    // Bound to the slap event: back to rest on the next frame.
    void OnWhipSlap();
    // Bound to the hold event: from now until the release, the drag turns the whip.
    void OnWhipHold();
    // For the caller to start on a behaviour of its choice: after delay seconds (0: the next frame), back to
    // rest unless the pointer is down while holding. Ends quietly if this controller is gone by then.
    Engine::Routine ResetWhipPosition(float delay);
    // Pixels to screen fractions.
    static Engine::Vector2 GetScreenRatioPos(Engine::Vector2 pixels);
    // The chain's damping and elasticity, re-applied to every bone.
    void SetWhipParameters(float damping, float elasticity);
    // From now on the controller reads the pointer.
    void OnInGameEnter();

    // Root-most first.
    const std::vector<Engine::Ref<WhipBone>>& Bones() const { return _bones; }
    Engine::Transform* LastBone() const { return lastBone.get(); }
    Engine::SpringBoneChain* SpringChain() const { return _springChain.get(); }
    bool CanWhip() const { return _canWhip; }
    void SetCanWhip(bool on) { _canWhip = on; }
    bool Lever() const { return _lever; }
    void SetLever(bool on) { _lever = on; }

    // Run-time state, for tests and the console.
    bool holding() const { return _holding; }
    bool active() const { return _active; }
    Engine::Vector2 drag() const { return _drag; }
    const Engine::RaycastHit& lastHit() const { return _hit; }
    Engine::TweenHandle rotationTween() const { return _rotationTween; }
    // The swing variant of the last Whip (0 to 2).
    int lastVariant() const { return lastVariant_; }

    void Awake() override;
    void Update() override;

private:
    static Engine::Routine ReturnToRest(Engine::Ref<WhipController> self, float delay);
    bool PointerPressed() const;
    void Report(const char* problem, uint32_t bit);

    Engine::TweenHandle _rotationTween;
    bool _holding = false;
    Engine::Vector2 _previousMousePos;
    Engine::Vector2 _drag;
    std::vector<Engine::Ref<WhipBone>> _bones;
    Engine::Ref<Engine::SpringBoneChain> _springChain;
    Engine::RaycastHit _hit;
    bool _active = false;
    bool _canWhip = false;
    bool _lever = false;
    int lastVariant_ = 0;
    Engine::Random random_;
    uint32_t reported_ = 0;
};
