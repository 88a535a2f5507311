/*
 * Runs the level's steps in order and declares the win after the last one. Each completion
 * advances _currentStepIndex, resets the whip and sends the player on; the next step starts only
 * when that travel ends. Awake has to come before OnInGameEnter, which otherwise finds no step to
 * start.
 */
#include "game/modes/wea/WeaLevel.h"

#include "engine/core/Routine.h"
#include "game/modes/wea/WeaLevelStep.h"
#include "game/modes/wea/WeaPlayer.h"
#include "game/whip/ConfigurationError.h"
#include "game/whip/VURUtilities.h"
#include "game/whip/WhipController.h"

using namespace Engine;
using TarvoGames::VURUtilities;

namespace {
enum Problem : uint32_t { NoSteps = 1, NoPlayer = 2, NoWhip = 4 };
}

void WeaLevel::Awake() {
    _levelSteps.clear();
    std::vector<WeaLevelStep*> found;
    sceneObject().GetComponentsInChildren(found);
    Ref<WeaLevel> self(this);
    for (WeaLevelStep* step : found) {
        _levelSteps.emplace_back(step);
        step->onStepCompleted.AddListener([self] {
            if (WeaLevel* level = self.get()) level->OnStepCompleted();
        });
    }
}

void WeaLevel::OnInGameEnter() {
    WeaLevelStep* first = _levelSteps.empty() ? nullptr : _levelSteps.front().get();
    if (!first) {
        ConfigurationError::Report(*this, "WeaLevel", "has no level step below it", reported_, NoSteps);
        return;
    }
    first->OnLevelStepStart();
}

void WeaLevel::OnStepCompleted() {
    ++_currentStepIndex;

    WhipController* whip = whipControllerRef ? whipControllerRef->whipController.get() : nullptr;
    // A missing whip is reported but does not hold up the level, whereas a missing player stops it
    // below.
    if (whip) StartRoutine(whip->ResetWhipPosition(0));
    else ConfigurationError::Report(*this, "WeaLevel", "whipControllerRef names no live whip controller", reported_, NoWhip);

    WeaPlayer* p = player.get();
    if (!p) {
        ConfigurationError::Report(*this, "WeaLevel", "has no player", reported_, NoPlayer);
        return;
    }
    const int count = static_cast<int>(_levelSteps.size());
    // With three steps, an index of 1 or 2 leads to another step, and 3 means the last is done.
    if (_currentStepIndex < count) {
        WeaLevelStep* next = _levelSteps[static_cast<size_t>(_currentStepIndex)].get();
        if (!next) return;
        Ref<WeaLevel> self(this);
        // The step to start is the one current when the travel ends: later steps may complete meanwhile.
        p->GoTo(next->splinePosition, [self] {
            WeaLevel* level = self.get();
            if (!level || level->_currentStepIndex >= static_cast<int>(level->_levelSteps.size())) return;
            if (WeaLevelStep* step = level->_levelSteps[static_cast<size_t>(level->_currentStepIndex)].get())
                step->OnLevelStepStart();
        });
        // Called outside the arrival callback, so it does not wait for the travel to end.
        next->LookAtEnemy();
    } else {
        p->GoTo(1.0f);
        Ref<WeaLevel> self(this);
        // The win follows the clock, not the player's arrival.
        VURUtilities::Delay(1.0f, [self] {
            if (WeaLevel* level = self.get()) level->TriggerWin();
        });
    }
}

void WeaLevel::TriggerWin() {
    // WeaAutoplay also reads active confetti as a win when it has heard no win event.
    if (SceneObject* c = confettis.get()) c->SetActive(true);
    onWin.Invoke();
}
