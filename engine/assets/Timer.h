#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"

namespace Engine {

// Runs onElapsed delay seconds of scaled time after its Start (in the first Update at or after that time),
// and with repeat again every delay seconds after that. Each Update runs it at most once.
class Timer : public Behaviour {
public:
    float delay = 1;   // seconds of scaled time
    bool repeat = false;
    CallbackList<> onElapsed;

    void Start() override;
    void Update() override;

private:
    double _due = 0;  // Time::time() of the next run
    bool _done = false;
};

}  // namespace Engine
