#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/spline/SplinePositioner.h"

class WeaLevelStep;

// The player of an enemy-attack level: carried along the level's path by the path positioner on its own
// object, from stop to stop.
class WeaPlayer : public Engine::Behaviour {
public:
    // Travels from the current position to splinePosition (a fraction of the path, 0 to 1) over 1 s with the
    // default ease, then runs onArrived if there is one. A new travel does not stop one still running.
    void GoTo(float splinePosition, std::function<void()> onArrived = {});
    // The same as GoTo(step.SplinePosition(), onArrived).
    void NextLevelStep(WeaLevelStep& step, std::function<void()> onArrived = {});

    Engine::SplinePositioner* splinePositioner() const { return _splinePositioner.get(); }

    void Awake() override;

private:
    Engine::Ref<Engine::SplinePositioner> _splinePositioner;
    uint32_t reported_ = 0;
};
