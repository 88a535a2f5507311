#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/data/ScriptableEvent.h"
#include "game/data/Vector2ScriptableData.h"
#include "game/whip/Whippable.h"

// A lever the player either slaps, which throws it at once (the handle turns -120 degrees about its own x
// axis over 0.5 s), or grabs and pulls by dragging (each frame's horizontal drag turns the handle). Whenever
// the handle's world rotation has an x component below -0.65 the lever counts as thrown: onActivated runs,
// the input-released event is raised and onWin is scheduled 0.5 s later. That test runs every frame the
// handle stays past the threshold, so a thrown lever reports again on every frame. While grabbed, the whip's
// bones from the third on lie at leverTip and the whip controller stays in lever mode.
class Lever : public Whippable {
public:
    // The part that turns. Required.
    Engine::Ref<Engine::Transform> leverHandle;
    // Optional: run when the lever is thrown.
    Engine::CallbackList<> onActivated;
    // The whip controller's per-frame drag, in screen fractions. Required.
    TarvoGames::Internal::DataBank::Vector2ScriptableData* dragData = nullptr;
    // Degrees of handle turn per unit of horizontal drag.
    float sensitivity = 300;
    // Optional: the shared input-released event asset, raised by the lever itself when it is thrown.
    TarvoGames::Internal::DataBank::ScriptableEvent<>* onInputReleased = nullptr;
    // Optional: run 0.5 s after the lever is thrown.
    Engine::CallbackList<> onWin;
    // Where the whip's bones are pinned while grabbing. Required.
    Engine::Ref<Engine::Transform> leverTip;
    // Local positions of the whip's bones from the third on, saved at the grab (entry i for bone i + 2).
    std::vector<Engine::Vector3> bonePositions;

    void Update() override;
    void OnInputReleased() override;
    // Runs onActivated, turns the handle -120 degrees about its local x axis over 0.5 s, and schedules onWin.
    void Activate();

protected:
    void FollowWhip() override;
    void OnHoldEnter() override;
    void OnSlap() override;

private:
    void ScheduleWin();
    void Complain(const char* problem, uint32_t bit);
    uint32_t complained_ = 0;
};
