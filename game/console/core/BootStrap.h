#pragma once

namespace TarvoGames::TarvoConsole {

// Makes the console: the start-up hook that clones the first template among the resources that carries a
// TarvoConsole. Without one the game runs without a console.
class BootStrap {
public:
    static void OnRuntimeMethodLoad();
};

}  // namespace TarvoGames::TarvoConsole
