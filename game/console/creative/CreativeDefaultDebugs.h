#pragma once

namespace TarvoGames::TarvoCreative {

// The creative tools' start-up hook and the console's general tools: stopping time, deleting the stored
// settings and reloading the first scene.
class CreativeDefaultDebugs {
public:
    // The state behind TimeStop.
    static inline bool timeStopped = false;

    static bool TimeStop() { return timeStopped; }
    // True sets the game's time scale to 0, false to 1 (whatever it was before), then stores the value.
    static void SetTimeStop(bool stop);
    // Deletes every stored setting of the game now; what the game holds in memory stays until it reads them again.
    static void ResetAllSavedData();
    // Loads the scene of build index 0 in place of the loaded scenes; the console and the creative tools stay.
    static void ReloadFirstScene();
    // Once, after the first scene has loaded: the persistent objects "Tarvo Creative Camera" (a CreativeCamera)
    // and "Tarvo Creative Object Picker" (a CreativeObjectPicker).
    static void Init();
};

}  // namespace TarvoGames::TarvoCreative
