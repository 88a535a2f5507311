#pragma once
#include "engine/physics/PhysicsRecording.h"

namespace Engine {

// Records the physics world at every fixed step (its objects, joints and what the game set on them before
// the step; where the bodies were after it) so that the same steps can be replayed alone. For measuring:
// recording costs time and memory at every step.
class PhysicsRecorder {
public:
    // Starts a fresh recording from the next step on.
    static void Start();
    // Ends the recording and hands it over.
    static PhysicsRecording Stop();
    static bool recording();
};

}  // namespace Engine
