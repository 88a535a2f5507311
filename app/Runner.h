#pragma once
#include "app/AppOptions.h"

namespace App {

// Boots the engine and the game as the options say, up to the first frame: types registered, the window
// opened unless headless, modules installed, scripted input started, the build list read, the data loader
// installed and the first scene opened between the start-up hooks. Returns 0 when frames can run, else the
// exit code to end with. Once per process.
int Boot(const AppOptions& options);

// Boots the engine and the game as the options say, runs the frame loop and returns the exit code.
int Run(const AppOptions& options);

}  // namespace App
