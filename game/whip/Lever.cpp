/*
 * Drives the lever from two inputs. A slap goes to Activate, which starts a tween of the handle
 * and schedules the win. A grab saves the bones' local positions; Update then pins those bones to
 * the tip and FollowWhip turns the handle by the drag. Update tests the handle's angle however it
 * was moved, and OnInputReleased puts the saved bone positions back.
 */
#include "game/whip/Lever.h"

#include "engine/tween/Tweens.h"
#include "game/whip/ConfigurationError.h"
#include "game/whip/VURUtilities.h"
#include "game/whip/WhipController.h"

using Engine::Ref;
using Engine::Transform;
using Engine::Vector3;

namespace {

enum Problem : uint32_t { kNoHandle = 1u << 0, kNoTip = 1u << 1, kNoWhip = 1u << 2, kNoDrag = 1u << 3 };

// The whip's two root-most bones are left to the chain; the lever works on the others.
constexpr size_t kFirstPinnedBone = 2;
// The handle counts as thrown once its world rotation's x component is below this.
constexpr float kThrownX = -0.65f;
constexpr float kWinDelay = 0.5f;
constexpr float kThrowDegrees = -120;
constexpr float kThrowSeconds = 0.5f;
// The whip looks at the handle, then tilts down this much about its own x axis.
constexpr float kGrabTilt = 60;

}  // namespace

void Lever::Complain(const char* problem, uint32_t bit) {
    ConfigurationError::Report(*this, "Lever", problem, complained_, bit);
}

void Lever::ScheduleWin() {
    // The weak handle lets the lever be destroyed during the delay; onWin is then not run.
    Ref<Lever> self(this);
    TarvoGames::VURUtilities::Delay(kWinDelay, [self] {
        if (Lever* l = self.get()) l->onWin.Invoke();
    });
}

void Lever::Update() {
    Whippable::Update();
    if (_held) {
        WhipController* whip = Controller();
        Transform* tip = leverTip.get();
        if (!tip) Complain("leverTip is not set", kNoTip);
        else if (!whip) Complain("no whip controller published in whipControllerRef", kNoWhip);
        else {
            const auto& bones = whip->Bones();
            for (size_t i = kFirstPinnedBone; i < bones.size(); ++i)
                if (WhipBone* b = bones[i].get()) b->transform().SetPosition(tip->position());
        }
    }
    Transform* handle = leverHandle.get();
    if (!handle) {
        Complain("leverHandle is not set", kNoHandle);
        return;
    }
    // For a turn about x alone, a unit quaternion's x is the sine of half the angle: from an
    // unrotated start, -80 degrees gives -0.643, not yet thrown, and -82 gives -0.656, thrown.
    if (handle->rotation().x < kThrownX) {
        onActivated.Invoke();
        // The release reaches this lever too, through the scene's binding of the event.
        if (onInputReleased) onInputReleased->Invoke();
        // The pinning above reads this flag; clearing it here covers a lever with no release event
        // set.
        _held = false;
        ScheduleWin();
    }
}

void Lever::FollowWhip() {
    Transform* handle = leverHandle.get();
    if (!handle) {
        Complain("leverHandle is not set", kNoHandle);
        return;
    }
    Engine::Vector2 drag;
    if (dragData) dragData->TryGetValue(drag);
    else Complain("dragData is not set", kNoDrag);
    // A positive drag turns the handle towards the thrown side: 0.2 at the default sensitivity is
    // 60, applied as -60 degrees.
    handle->Rotate(Vector3::right(), -(drag.x * sensitivity), Engine::Space::Self);
}

void Lever::OnHoldEnter() {
    Whippable::OnHoldEnter();
    WhipController* whip = Controller();
    if (!whip) {
        Complain("no whip controller published in whipControllerRef", kNoWhip);
        return;
    }
    whip->SetLever(true);
    if (Transform* handle = leverHandle.get()) {
        whip->transform().LookAt(handle->position());
        // LookAt sets the whole rotation, so the tilt has to follow it.
        whip->transform().Rotate(Vector3::right(), kGrabTilt, Engine::Space::Self);
    } else {
        Complain("leverHandle is not set", kNoHandle);
    }
    bonePositions.clear();
    const auto& bones = whip->Bones();
    for (size_t i = kFirstPinnedBone; i < bones.size(); ++i) {
        WhipBone* b = bones[i].get();
        // An empty bone slot still gets an entry, so later entries stay matched to their bones.
        bonePositions.push_back(b ? b->transform().localPosition() : Vector3{});
    }
}

void Lever::OnInputReleased() {
    Whippable::OnInputReleased();
    WhipController* whip = Controller();
    if (!whip) return;
    const auto& bones = whip->Bones();
    // The second bound covers a bone list longer than the saved one, including a release with
    // nothing saved: with 8 entries, bone 9 takes entry 7 and bone 10 is left alone.
    for (size_t i = kFirstPinnedBone; i < bones.size() && i - kFirstPinnedBone < bonePositions.size(); ++i)
        if (WhipBone* b = bones[i].get()) b->transform().SetLocalPosition(bonePositions[i - kFirstPinnedBone]);
}

void Lever::OnSlap() {
    Whippable::OnSlap();
    Activate();
}

void Lever::Activate() {
    onActivated.Invoke();
    if (Transform* handle = leverHandle.get())
        Engine::Tweens::Rotate(*handle, Vector3{kThrowDegrees, 0, 0}, kThrowSeconds, Engine::Space::Self);
    else
        Complain("leverHandle is not set", kNoHandle);
    ScheduleWin();
}
