#pragma once
#include <functional>

namespace Engine {

// Where an engine module plugs its work into a frame. One frame runs: Input; each due fixed step
// (FixedUpdate of behaviours, then FixedStep hooks: physics, triggers and contacts; at most five a frame); Start of new
// behaviours; Update; routines; Tweens; Animators; SpringBones; LateUpdate; LateFrame; Draw;
// EndOfFrame hooks; then pending destroys and a requested scene load.
enum class FramePhase { Input, FixedStep, Tweens, Animators, SpringBones, LateFrame, Draw, EndOfFrame, Count };

// Where each module's frame hook stands within its phase (FrameLoop::AddHook): lower runs first, so that no
// behaviour depends on which module was installed first.
namespace HookOrder {
// Input: events are fed, then the UI routes them, then last frame's camera shake comes off.
constexpr int InputEvents = 100, UiEvents = 200, ShakeRemoval = 300;
// FixedStep: the physics step with its trigger and contact callbacks.
constexpr int PhysicsStep = 100;
// Tweens, SpringBones, Draw: one hook each.
constexpr int TweenUpdate = 100, SpringBoneUpdate = 100, Drawing = 100;
// Animators: animators sample their clips, then puppets take the animated pose.
constexpr int AnimatorUpdate = 100, PuppetCapture = 200;
// LateFrame: UI layout, particles, the summed camera shake; the game's hooks; last the bot that plays
// (Engine::Autoplay), which sees the frame as a player would.
constexpr int UiLayout = 100, ParticleUpdate = 200, ShakeApply = 300, AutoplayBot = 900;
// EndOfFrame: the mixer; the game's hooks; then puppets give the bones back.
constexpr int AudioPump = 100, PuppetRestore = 600;
// The game's hooks of any phase stand here, after the engine's of the frame's work and before the bot.
constexpr int Game = 500;
// Hooks added without an order run after the ordered hooks of their phase, in the order added.
constexpr int Unordered = 1000;
}  // namespace HookOrder

class FrameLoop {
public:
    // Hooks of a phase run in ascending order (HookOrder), equal orders in the order added. Returns an id for
    // RemoveHook.
    static int AddHook(FramePhase phase, int order, std::function<void()> hook);
    static int AddHook(FramePhase phase, std::function<void()> hook) {
        return AddHook(phase, HookOrder::Unordered, std::move(hook));
    }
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
