/*
 * Keeps one list of bots for the whole process and chooses among them by asking each in turn
 * whether it plays the loaded scene.
 */
#include "engine/input/Autoplay.h"

#include <cstdio>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

// Built on first use, so Register works however early in start-up it is called.
std::vector<Autoplay::Bot>& RegisteredBots() {
    static std::vector<Autoplay::Bot> bots;
    return bots;
}

}  // namespace

// A replaced bot keeps its place in the list, and with it its turn in InstallForLoadedScene, where
// the first match wins.
void Autoplay::Register(Bot bot) {
    for (Bot& b : RegisteredBots()) {
        if (b.name == bot.name) {
            b = std::move(bot);
            return;
        }
    }
    RegisteredBots().push_back(std::move(bot));
}

bool Autoplay::InstallForLoadedScene() {
    for (const Bot& b : RegisteredBots()) {
        // A bot with an empty playsLoadedScene is passed over, as calling an empty std::function
        // throws.
        if (b.playsLoadedScene && b.playsLoadedScene()) {
            b.install();
            return true;
        }
    }
    Log::Error("--autoplay: no bot plays the scene " + SceneManager::GetActiveScene().path());
    return false;
}

void Autoplay::Report(bool won) {
    char line[96];
    std::snprintf(line, sizeof line, "[autoplay] %s %.1f s", won ? "won in" : "gave up after", Time::time());
    Log::Raw(line);
}

const std::vector<Autoplay::Bot>& Autoplay::Bots() { return RegisteredBots(); }

}  // namespace Engine
