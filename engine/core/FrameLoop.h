#pragma once
#include <functional>

namespace Engine {

// Where an engine module plugs its work into a frame. One frame runs: Input; each due fixed step
// (FixedUpdate of behaviours, then FixedStep hooks: physics, triggers and contacts; at most five a frame); Start of new
// behaviours; Update; routines; Tweens; Animators; SpringBones; LateUpdate; LateFrame; Draw;
// EndOfFrame hooks; then pending destroys and a requested scene load.
enum class FramePhase { Input, FixedStep, Tweens, Animators, SpringBones, LateFrame, Draw, EndOfFrame, Count };

class FrameLoop {
public:
    // Hooks of a phase run in the order they were added. Returns an id for RemoveHook.
    static int AddHook(FramePhase phase, std::function<void()> hook);
    static void RemoveHook(int id);
    // Heard by FrameLoop::Reset, so modules can drop their per-run state.
    static void AddResetHook(std::function<void()> hook);

    // One frame of rawDeltaSeconds of measured (or, headless, fixed) time.
    static void RunFrame(float rawDeltaSeconds);
    // Frames run so far with no scene-load or quit interruption.
    static bool running();

    // Ends everything of a run: scenes, routines, time, quit state; then the reset hooks.
    static void Reset();
};

}  // namespace Engine
