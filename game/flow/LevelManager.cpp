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

}  // namespace

void LevelManager::OnInGameEnter() {
    Madrigo::Instance()->TrackProgressionEvent(ProgressionStatus::Start, "Start_Level_" + std::to_string(StoredIndex()), 0);
    if (currentLevelID) currentLevelID->SetValue(StoredIndex() + 1);
}

void LevelManager::PublishLevelNumber() {
    if (currentLevelID) currentLevelID->SetValue(StoredIndex() + 1);
}

void LevelManager::OnWinEnter() {
    Madrigo::Instance()->TrackProgressionEvent(ProgressionStatus::Complete, "Win_Level_" + std::to_string(StoredIndex()), 0);
    StoredSettings::SetInt(LevelKey, StoredIndex() + 1);
}

void LevelManager::OnLoseEnter() {
    Madrigo::Instance()->TrackProgressionEvent(ProgressionStatus::Fail, "Fail_Level_" + std::to_string(StoredIndex()), 0);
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
    Engine::SceneManager::LoadScene(index);
}

}  // namespace TarvoGames::Internal::GameState
