#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Engine {

// The bots that play levels through the pointer alone, one per kind of level: each level mode registers its own
// at start-up, and `--autoplay` starts the one that plays the loaded scene. Main thread only.
class Autoplay {
public:
    struct Bot {
        // Says which bot this is in messages ("enemy-attack").
        std::string name;
        // True when the loaded scene is one this bot plays (it holds the mode's level component).
        std::function<bool()> playsLoadedScene;
        // Starts the bot for this run, from the next frame; the bot ends itself with the run.
        std::function<void()> install;
    };

    // Adds a bot, or replaces the one of the same name (so a module's start-up may run again).
    static void Register(Bot bot);
    // Starts the first registered bot that plays the loaded scene. False, with an error naming the scene, when
    // none does.
    static bool InstallForLoadedScene();
    // Prints how a bot's run ended: "[autoplay] won in S s" or "[autoplay] gave up after S s", S the game time.
    static void Report(bool won);
    // The bots registered so far, in registration order (for tests and messages).
    static const std::vector<Bot>& Bots();
};

}  // namespace Engine
