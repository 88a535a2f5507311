#pragma once
#include <cstdint>

#include "engine/input/InputScript.h"

namespace Engine {

// Plays an input script into Input and records what Input applies, frame by frame, in the same form.
// Screen fractions are turned into pixels (and back) with the screen size of the frame. Main thread only.
class ScriptedInput {
public:
    // Feeds each event of the script in the Input phase of its frame; events of frames already past are fed
    // at the next Input phase. Replaces a script still playing.
    static void Play(InputScript script);
    static bool playing();
    static void StopPlaying();

    // Collects every event applied from the next Input phase on.
    static void StartRecording();
    static void StopRecording();
    static bool recording();
    // What has been recorded so far; a key pressed in one frame and released in the next reads as a tap.
    static InputScript Recorded();

    // Engine internals, run by the input module's Input-phase hook: before and after Input::ApplyQueued.
    static void FeedDue(int64_t frame);
    static void RecordApplied(int64_t frame);
    static void Reset();
};

}  // namespace Engine
