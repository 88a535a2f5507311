/*
 * Hooks input into the frame loop: due script events are fed before ApplyQueued, so they are
 * applied in that same frame, and RecordApplied runs last to store what was applied under that
 * frame's number.
 */
#include "engine/input/InputModule.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace Engine {

void InputModule::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    FrameLoop::AddHook(FramePhase::Input, HookOrder::InputEvents, [] {
        int64_t frame = Time::frameCount();
        ScriptedInput::FeedDue(frame);
        Input::ApplyQueued();
        ScriptedInput::RecordApplied(frame);
    });
    FrameLoop::AddResetHook([] {
        Input::Reset();
        ScriptedInput::Reset();
    });
}

}  // namespace Engine
