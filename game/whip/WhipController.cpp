/*
 * Turns pointer input into rotation of the whip's root and publishes that input through shared
 * assets. Awake gathers the bones and gives the spring chain its colliders; Update then sets the
 * pressed flag, raises the release and, during a hold, converts pointer movement into rotation. A
 * swing queues two tweens and ends in a coroutine that turns the whip back to the identity
 * rotation. Slap and hold events come back from the struck object: a slap asks for the return, a
 * hold lets Update follow the drag.
 */
#include "game/whip/WhipController.h"

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/springbone/SpringBoneChain.h"
#include "engine/tween/Tweens.h"
#include "game/whip/BoneColliderBase.h"
#include "game/whip/ConfigurationError.h"

using Engine::Input;
using Engine::Ref;
using Engine::Routine;
using Engine::Tweens;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// One distinct bit per problem, passed to the shared reporter together with reported_.
enum Problem : uint32_t {
    kNoInputPressed = 1u << 0,
    kNoChain = 1u << 1,
    kNoCamera = 1u << 2,
    kNoLeverEnd = 1u << 3,
    kNoReference = 1u << 4,
};

// Roll (both rotations) and yaw (strike only) of the three swing variants.
struct Variant {
    float roll, yaw;
};
// Entry 0 is the plain swing that Whip uses when variants are off. The random range in Whip must
// match the number of entries.
constexpr Variant kVariants[3] = {{0, 0}, {45, 10}, {-45, -10}};

}  // namespace

void WhipController::Report(const char* problem, uint32_t bit) {
    ConfigurationError::Report(*this, "WhipController", problem, reported_, bit);
}

void WhipController::Awake() {
    _bones.clear();
    std::vector<WhipBone*> bones;
    sceneObject().GetComponentsInChildren(bones, true);
    for (WhipBone* b : bones) _bones.emplace_back(b);

    Engine::Application::SetTargetFrameRate(60);

    if (whipControllerRef) whipControllerRef->whipController = this;
    else Report("whipControllerRef is not set; nothing can reach the whip", kNoReference);

    _springChain = GetComponent<Engine::SpringBoneChain>();
    if (Engine::SpringBoneChain* chain = _springChain.get()) {
        // Only the colliders that exist and are active now: the whip hits nothing made later.
        chain->colliders.clear();
        for (BoneColliderBase* c : Engine::SceneManager::FindComponents<BoneColliderBase>())
            chain->colliders.emplace_back(c);
    } else {
        Report("no SpringBoneChain on the same object", kNoChain);
    }
    random_ = Engine::Random::Derive("WhipController");
}

bool WhipController::PointerPressed() const {
    // Stays false when the asset is not set, so a missing flag counts as not pressed.
    bool pressed = false;
    if (inputPressed) inputPressed->TryGetValue(pressed);
    return pressed;
}

// On a 1000 by 2000 screen, pixel (500, 500) becomes (0.5, 0.25).
Vector2 WhipController::GetScreenRatioPos(Vector2 pixels) {
    return {pixels.x / static_cast<float>(Engine::Screen::width()),
            pixels.y / static_cast<float>(Engine::Screen::height())};
}

void WhipController::Update() {
    if (!_active) return;
    if (whipOnClick) {
        if (Input::GetMouseButtonDown(0)) {
            if (Engine::Camera* cam = Engine::Camera::main()) {
                // A ray that hits nothing swings nothing, but the press is still published below.
                if (Engine::Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), _hit)) Whip(_hit.point);
            } else {
                Report("no main camera to aim the press from", kNoCamera);
            }
            if (inputPressed) inputPressed->SetValue(true);
            else Report("inputPressed is not set", kNoInputPressed);
        }
        if (Input::GetMouseButtonUp(0)) {
            // Cleared before the event, so release listeners already see the pointer as up.
            if (inputPressed) inputPressed->SetValue(false);
            else Report("inputPressed is not set", kNoInputPressed);
            if (onInputReleased) onInputReleased->Invoke();
            if (_holding) {
                _holding = false;
                StartRoutine(ResetWhipPosition(0));
            }
        }
    }
    // From here on only a hold matters, and it is handled even when whipOnClick is off.
    if (!_holding) return;
    Vector2 pointer = GetScreenRatioPos(Input::mousePosition());
    // Movement since the last frame, not since the press; OnWhipHold supplies the first reference
    // position.
    _drag = pointer - _previousMousePos;
    if (dragData) dragData->SetValue(_drag);
    Engine::Transform& t = transform();
    if (_lever) {
        if (Engine::Transform* end = leverEnd.get()) {
            t.LookAt(end->position());
            // LookAt points the forward axis at the lever end; the quarter turn about local x then
            // brings the local y axis onto that line.
            t.Rotate(Vector3::right(), 90, Engine::Space::Self);
        } else {
            Report("leverEnd is not set; lever mode cannot aim", kNoLeverEnd);
        }
        // The chain stays off after the drag until Whippable::OnInputReleased enables it again.
        if (Engine::SpringBoneChain* chain = _springChain.get()) chain->SetEnabled(false);
    } else {
        // With sensitivity 90, moving right by a tenth of the screen width yaws the whip 9
        // degrees; moving up by a tenth of the height pitches it by -9.
        t.Rotate(Vector3{-sensitivity * _drag.y, sensitivity * _drag.x, 0}, Engine::Space::World);
    }
    _previousMousePos = pointer;
}

void WhipController::Whip(Vector3 point) {
    transform().LookAt(point, Vector3::up());
    Whip();
}

void WhipController::Whip() {
    _rotationTween.Kill(false);
    lastVariant_ = multipleWhippingAnimation ? random_.Range(0, 3) : 0;
    const Variant v = kVariants[lastVariant_];
    Engine::Transform& t = transform();
    _rotationTween = Tweens::Rotate(t, Vector3{anglePullingBack, 0, v.roll}, timePullingBack, Engine::Space::Self)
                         .SetEase(easePullingback);
    Ref<WhipController> self(this);
    // The strike is relative to the pulled-back pose. With the defaults it turns 90 - (-30) = 120
    // degrees about x, so the plain swing goes from -30 to 90. It starts at 0.15 s, ends at 0.3 s,
    // and the return follows 0.2 s later.
    _rotationTween = Tweens::Rotate(t, Vector3{angleWhip - anglePullingBack, v.yaw, v.roll}, timeWhiping,
                                    Engine::Space::Self)
                         .SetEase(easeWhip)
                         .SetDelay(timePullingBack)
                         .OnComplete([self] {
                             if (WhipController* c = self.get()) c->StartRoutine(c->ResetWhipPosition(0.2f));
                         });
}

void WhipController::OnWhipSlap() { StartRoutine(ResetWhipPosition(0)); }

void WhipController::OnWhipHold() {
    _holding = true;
    // Without this the first drag would be measured from wherever the previous hold ended.
    _previousMousePos = GetScreenRatioPos(Input::mousePosition());
}

// The routine is static and takes a Ref, so nothing touches this controller after the wait without
// checking that it still exists.
Routine WhipController::ResetWhipPosition(float delay) { return ReturnToRest(Ref<WhipController>(this), delay); }

Routine WhipController::ReturnToRest(Ref<WhipController> self, float delay) {
    co_await Engine::WaitSeconds(delay);
    WhipController* c = self.get();
    if (!c) co_return;
    // A hold that began during the wait keeps control of the rotation; a press without a hold does
    // not stop the return.
    if (c->PointerPressed() && c->_holding) co_return;
    // Stored so that a new swing can kill a return still under way.
    c->_rotationTween = Tweens::RotateTo(c->transform(), Engine::Quaternion::identity(), c->timeComingBack)
                            .SetEase(c->easeComingBack);
}

void WhipController::SetWhipParameters(float damping, float elasticity) {
    Engine::SpringBoneChain* chain = _springChain.get();
    if (!chain) {
        Report("no SpringBoneChain on the same object", kNoChain);
        return;
    }
    chain->damping = damping;
    chain->elasticity = elasticity;
    chain->UpdateParameters();
}

// No method of this class clears the flag again.
void WhipController::OnInGameEnter() { _active = true; }
