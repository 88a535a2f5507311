/*
 * Turns flow events into stored progress, SDK reports and scene loads. Each handler reads the
 * stored index afresh, so what it reports or publishes follows the store at that moment. Only
 * OnWinEnter writes the index, so it has to run before NextLevel for the player to move on.
 */
#include "game/flow/LevelManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/StoredSettings.h"
#include "game/data/IntScriptableData.h"
#include "game/sdk/Madrigo.h"
#include "game/sdk/SdkEnums.h"
#include "game/whip/VURUtilities.h"

namespace TarvoGames::Internal::GameState {

using Engine::StoredSettings;

namespace {

int StoredIndex() { return StoredSettings::GetInt(LevelManager::LevelKey, 0); }

// Fire and forget: the SDK answers nothing.
void Report(ProgressionStatus status, const char* prefix) {
    Madrigo::Instance()->TrackProgressionEvent(status, prefix + std::to_string(StoredIndex()), 0);
}

}  // namespace

void LevelManager::OnInGameEnter() {
    Report(ProgressionStatus::Start, "Start_Level_");
    if (currentLevelID) currentLevelID->SetValue(StoredIndex() + 1);
}

void LevelManager::PublishLevelNumber() {
    if (currentLevelID) currentLevelID->SetValue(StoredIndex() + 1);
}

void LevelManager::OnWinEnter() {
    Report(ProgressionStatus::Complete, "Win_Level_");
    // Stored after the report, so the report names the level just won: with 4 stored it sends
    // "Win_Level_4", then 5 is stored.
    StoredSettings::SetInt(LevelKey, StoredIndex() + 1);
}

void LevelManager::OnLoseEnter() {
    Report(ProgressionStatus::Fail, "Fail_Level_");
}

void LevelManager::OnMenuEnter() { VURUtilities::CancelDelays(); }

void LevelManager::NextLevel() {
    const int count = Engine::SceneManager::sceneCountInBuildSettings();
    if (count <= 0) {
        Engine::Log::Error("LevelManager on '" + sceneObject().name + "': the build lists no scenes to load");
        return;
    }
    // The stored index only grows; a negative one (written by hand) still picks a scene of the build.
    const int index = ((StoredIndex() % count) + count) % count;
    // With 5 scenes, a stored 7 loads scene 2 and a stored -1 loads scene 4.
    Engine::SceneManager::LoadScene(index);
}

}  // namespace TarvoGames::Internal::GameState
