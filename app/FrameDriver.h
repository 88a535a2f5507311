#pragma once
#include <cstdint>

#include "app/AppOptions.h"

namespace App {

// Opens the game's window as the options ask (size from --screen, else the largest 9:16 portrait window that fits 90 % of the display's height; 4x multisampled where the display offers it). False,
// with the reason logged, when there is no window to be had.
bool OpenGameWindow(const AppOptions& options);

// Runs frames until the run ends: frames of them (-1: until quit), with the measured frame time when a window
// is open (pumping its events, showing each frame, pacing to the target frame rate) or the fixed --dt when
// headless. Writes the --screenshot of --at-frame when asked; without a frame limit the run ends after it.
// Writes the --capture footage of every frame. Closes the window at the end. Returns 0, or 1 when the screenshot
// or the footage could not be written.
int RunFrames(const AppOptions& options, int64_t frames);

}  // namespace App
