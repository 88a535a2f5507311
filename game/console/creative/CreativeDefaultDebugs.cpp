/*
 * Passes the general tools on to the engine's time, storage and scene services, and builds the
 * persistent objects that carry the camera and the picker.
 */
#include "game/console/creative/CreativeDefaultDebugs.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/StoredSettings.h"
#include "game/console/creative/CreativeCamera.h"
#include "game/console/creative/CreativeObjectPicker.h"

namespace TarvoGames::TarvoCreative {

void CreativeDefaultDebugs::SetTimeStop(bool stop) {
    Engine::Time::SetTimeScale(stop ? 0.0f : 1.0f);
    // TimeStop reports this flag, not the engine's scale, so a scale changed elsewhere does not
    // show in it.
    timeStopped = stop;
}

void CreativeDefaultDebugs::ResetAllSavedData() { Engine::StoredSettings::DeleteAll(); }

void CreativeDefaultDebugs::ReloadFirstScene() { Engine::SceneManager::LoadScene(0); }

void CreativeDefaultDebugs::Init() {
    Engine::SceneObject* camera = Engine::SceneObject::Create("Tarvo Creative Camera");
    // A scene load would otherwise destroy the object, and Init does not run again to replace it.
    Engine::SceneManager::DontDestroyOnLoad(camera);
    camera->AddComponent<CreativeCamera>();
    Engine::SceneObject* picker = Engine::SceneObject::Create("Tarvo Creative Object Picker");
    Engine::SceneManager::DontDestroyOnLoad(picker);
    picker->AddComponent<CreativeObjectPicker>();
}

}  // namespace TarvoGames::TarvoCreative
