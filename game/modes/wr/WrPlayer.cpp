/*
 * Drives the runner: it advances along the spline while in game, follows the finger sideways,
 * attacks when a wall is near, and lengthens or shortens its whip. _nbStacks holds the whip's
 * length; Grow and Cut change it and then call ShowSegments to match the bones to it. Awake finds
 * the components the later calls use, and each use checks for null, so a missing one disables only
 * its own part.
 */
#include "game/modes/wr/WrPlayer.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "game/modes/wr/WrCollectible.h"
#include "game/modes/wr/WrWhipBone.h"
#include "game/whip/ConfigurationError.h"
#include "game/whip/VURUtilities.h"
#include "game/whip/WhipController.h"

using namespace Engine;

namespace {

enum Problem : uint32_t { NoWhip = 1, NoAnimator = 2, NoFollower = 4, NoTemplate = 8, NoBone = 16, NoCollectible = 32 };

constexpr float kWallProbeDistance = 5.0f;
constexpr float kStrikeSeconds = 0.5f;

}  // namespace

void WrPlayer::Complain(const char* problem, uint32_t bit) {
    ConfigurationError::Report(*this, "WrPlayer", problem, complained_, bit);
}

void WrPlayer::Awake() {
    _whipController = sceneObject().GetComponentInChildren<WhipController>();
    _animator = sceneObject().GetComponentInChildren<Animator>();
    _splineFollower = GetComponent<SplineFollower>();
    if (SplineFollower* f = _splineFollower.get()) f->followSpeed = 0;
    else Complain("has no SplineFollower on its object", NoFollower);
    _nbStacks = minWhipLength;
}

void WrPlayer::Start() {
    SetWhip(walkingDamping, walkingElasticity);
    for (size_t i = 0; i < whipBones.size(); ++i) {
        WrWhipBone* bone = whipBones[i].get();
        if (!bone) {
            Complain("whipBones has an empty entry", NoBone);
            continue;
        }
        bone->SetActive(static_cast<int>(i) < minWhipLength);
        bone->SetID(static_cast<int>(i));
    }
}

void WrPlayer::SetWhip(float damping, float elasticity) {
    if (WhipController* whip = _whipController.get()) whip->SetWhipParameters(damping, elasticity);
    else Complain("has no WhipController below it", NoWhip);
}

void WrPlayer::OnInGameEnter() {
    if (SplineFollower* f = _splineFollower.get()) f->followSpeed = speed;
}

void WrPlayer::OnInGameExit() {
    if (SplineFollower* f = _splineFollower.get()) f->followSpeed = 0;
    if (Animator* a = _animator.get()) a->SetTrigger("Dancing");
    else Complain("has no Animator below it", NoAnimator);
}

void WrPlayer::Update() {
    // Set every frame, so Attack also drops once no wall in the mask is within 5 units.
    const bool wallAhead = Physics::Raycast(transform().position(), transform().forward(), _raycastHit,
                                            kWallProbeDistance, wallLayerMask);
    if (Animator* a = _animator.get()) a->SetBool("Attack", wallAhead);
    else Complain("has no Animator below it", NoAnimator);

    if (Input::GetKeyDown(KeyCode::Space)) {
        SetWhip(whippingDamping, whippingElasticity);
        Ref<WrPlayer> self(this);
        TarvoGames::VURUtilities::Delay(kStrikeSeconds, [self] {
            // The walking values are read when the 0.5 s end, not when the key is pressed.
            if (WrPlayer* p = self.get()) p->SetWhip(p->walkingDamping, p->walkingElasticity);
        });
    }

    // A new press starts from its own position; otherwise the gap since the last release would
    // count as a drag.
    if (Input::GetMouseButtonDown(0)) _previousXPos = Input::mousePosition().x;
    if (Input::GetMouseButton(0)) {
        const float x = Input::mousePosition().x;
        _dragAmount = x - _previousXPos;
        if (SplineFollower* f = _splineFollower.get()) {
            float offset = f->lateralOffset() + _dragAmount * sensitivity;
            // The excess is dropped: with xLimit 2, 1.8 + 0.5 gives 2, and a drag back moves the
            // runner at once.
            f->SetLateralOffset(std::clamp(offset, -xLimit, xLimit));
        }
        _previousXPos = x;
    }
}

void WrPlayer::ShowSegments() {
    for (size_t i = 0; i < whipBones.size(); ++i)
        if (WrWhipBone* bone = whipBones[i].get()) bone->SetActive(static_cast<int>(i) < _nbStacks);
}

void WrPlayer::Grow() {
    // Not capped at the bone count: surplus pick-ups show no segment but count in Cut.
    ++_nbStacks;
    ShowSegments();
}

void WrPlayer::Cut(int id) {
    const int n = static_cast<int>(whipBones.size());
    const int m = minWhipLength;
    const int s = _nbStacks;
    // With 10 bones, a minimum of 3 and 8 segments, id 5 removes 3 and leaves 5, bones 0 to 4. Id
    // 1 asks for 7, but the next line stops at 3, so 5 collectibles fly off. The max calls keep
    // each upper bound from falling below its lower one, which std::clamp does not allow.
    const int removed = std::clamp(s - id, 0, std::max(n - m, 0));
    _nbStacks = std::clamp(s - removed, m, std::max(n, m));
    ShowSegments();

    // After pick-ups beyond the segment count more may be lost than there are segments to start from: one
    // collectible per segment at most.
    const int k = std::min(std::abs(s - _nbStacks), n);
    // The whip is already shorter here: a missing template costs only the collectibles.
    if (k > 0 && !collectibleTemplate) {
        Complain("collectibleTemplate is not set", NoTemplate);
        return;
    }
    const Quaternion turned = Quaternion::Euler({-90, 0, 0});
    for (int i = 0; i < k; ++i) {
        WrWhipBone* bone = whipBones[static_cast<size_t>(i)].get();
        if (!bone) continue;
        SceneObject* copy = Instantiate(collectibleTemplate, bone->transform().position(), turned);
        WrCollectible* c = copy ? copy->GetComponent<WrCollectible>() : nullptr;
        // Ejected at once: a copy starts within reach, and the runner close by could pick it
        // straight up.
        if (c) c->Eject();
        else Complain("collectibleTemplate has no WrCollectible on its root", NoCollectible);
    }
}
