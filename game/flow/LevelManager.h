#pragma once
#include "engine/core/Behaviour.h"

namespace TarvoGames::Internal::DataBank {
class IntScriptableData;
}

namespace TarvoGames::Internal::GameState {

// The player's progress over the build's scenes: the stored int "LevelID" counts the levels won (0-based,
// missing means 0), is reported to the SDK at level start, win and failure, and picks the scene NextLevel
// loads. The handlers are called by state listeners and buttons set up in the scene, never from code.
class LevelManager : public Engine::Behaviour {
public:
    static constexpr const char* LevelKey = "LevelID";

    // The 1-based level number shown to the player: the stored index + 1 once the in-game state is entered.
    DataBank::IntScriptableData* currentLevelID = nullptr;

    // Reports "Start_Level_" + index and publishes the level number.
    void OnInGameEnter();
    // Reports "Win_Level_" + index, then stores index + 1.
    void OnWinEnter();
    // Reports "Fail_Level_" + index; the index stays, so NextLevel replays the level.
    void OnLoseEnter();
    // Cancels the most recent delayed call.
    void OnMenuEnter();
    // Publishes the level number alone, reporting nothing: the menu shows it before the level starts.
    void PublishLevelNumber();
    // Loads, replacing this scene, the build's scene at the stored index modulo the scene count.
    void NextLevel();
};

}  // namespace TarvoGames::Internal::GameState
