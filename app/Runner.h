#pragma once
#include "app/AppOptions.h"

namespace App {

// Boots the engine and the game as the options say, runs the frame loop and returns the exit code.
int Run(const AppOptions& options);

}  // namespace App
