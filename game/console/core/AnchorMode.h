#pragma once

namespace TarvoGames::TarvoConsole {

// The screen corner of the console's corner button.
enum class AnchorMode { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

}  // namespace TarvoGames::TarvoConsole
