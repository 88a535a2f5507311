#pragma once

namespace Engine {

// Engine internal: what only the frame loop (FrameLoop.cpp) does to Time. Benchmarks that drive frames by
// hand may call it too.
namespace FrameTime {
// Starts a frame of rawDeltaSeconds of measured (or fixed) time: clamps it, scales it, counts the frame.
void BeginFrame(float rawDeltaSeconds);
// Inside FixedUpdate and the physics step, deltaTime is the fixed step.
void SetInFixedStep(bool on);
// One fixed step more of fixedTime.
void AdvanceFixed();
// Time as at start: the end of a run.
void Reset();
}  // namespace FrameTime

}  // namespace Engine
