#pragma once
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/FFTWindow.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Color.h"
#include "game/console/performance/utils/Performance_Singleton.h"

namespace Engine {
class AudioListener;
class Component;
}  // namespace Engine

namespace TarvoGames::Performance {

class Performance_FpsManager;
class Performance_RamManager;
class Performance_AudioManager;
class Performance_FpsMonitor;
class Performance_RamMonitor;
class Performance_AudioMonitor;

// The root of the performance overlay (a UI canvas): every setting of the overlay, the three modules (FPS,
// RAM, audio) found in its hierarchy at start, their shared screen corner and display states, the presets
// cycled by Control+G and the show / hide toggle on Control+H, and the live measurements for other code.
// Setters store the value and make the modules concerned read their settings again.
class PerformanceManager : public Performance_Singleton<PerformanceManager> {
public:
    enum class Mode { FULL, LIGHT };
    enum class ModuleType { FPS, RAM, AUDIO, ADVANCED };
    enum class ModuleState { FULL, TEXT, BASIC, BACKGROUND, OFF };
    enum class ModulePosition { TOP_RIGHT, TOP_LEFT, BOTTOM_RIGHT, BOTTOM_LEFT, FREE };
    enum class LookForAudioListener { ALWAYS, ON_SCENE_LOAD, NEVER };
    // The ADVANCED presets have no module behind them and behave like their counterparts without it.
    enum class ModulePreset {
        FPS_BASIC,
        FPS_TEXT,
        FPS_FULL,
        FPS_TEXT_RAM_TEXT,
        FPS_FULL_RAM_TEXT,
        FPS_FULL_RAM_FULL,
        FPS_TEXT_RAM_TEXT_AUDIO_TEXT,
        FPS_FULL_RAM_TEXT_AUDIO_TEXT,
        FPS_FULL_RAM_FULL_AUDIO_TEXT,
        FPS_FULL_RAM_FULL_AUDIO_FULL,
        FPS_FULL_RAM_FULL_AUDIO_FULL_ADVANCED_FULL,
        FPS_BASIC_ADVANCED_FULL
    };

    // Settings, set by data; the defaults are the component's creation values.
    Mode m_overlayMode = Mode::FULL;
    bool m_enableOnStartup = true;
    bool m_keepAlive = true;
    bool m_background = true;
    Engine::Color m_backgroundColor{0.0f, 0.0f, 0.0f, 0.3f};
    bool m_enableHotkeys = true;
    Engine::KeyCode m_toggleModeKeyCode = Engine::KeyCode::G;
    bool m_toggleModeCtrl = true;
    bool m_toggleModeAlt = false;
    Engine::KeyCode m_toggleActiveKeyCode = Engine::KeyCode::H;
    bool m_toggleActiveCtrl = true;
    bool m_toggleActiveAlt = false;
    ModulePosition m_graphModulePosition = ModulePosition::TOP_RIGHT;
    ModuleState m_fpsModuleState = ModuleState::FULL;
    Engine::Color m_goodFpsColor = Bytes(118, 212, 58);
    // Frames per second.
    int m_goodFpsThreshold = 60;
    Engine::Color m_cautionFpsColor = Bytes(243, 232, 0);
    int m_cautionFpsThreshold = 30;
    Engine::Color m_criticalFpsColor = Bytes(220, 41, 30);
    int m_fpsGraphResolution = 150;
    // Refreshes per second.
    int m_fpsTextUpdateRate = 3;
    ModuleState m_ramModuleState = ModuleState::FULL;
    Engine::Color m_allocatedRamColor = Bytes(255, 190, 60);
    Engine::Color m_reservedRamColor = Bytes(205, 84, 229);
    Engine::Color m_heapRamColor{0.3f, 0.65f, 1.0f, 1.0f};
    int m_ramGraphResolution = 150;
    int m_ramTextUpdateRate = 3;
    ModuleState m_audioModuleState = ModuleState::FULL;
    LookForAudioListener m_findAudioListenerInCameraIfNull = LookForAudioListener::ON_SCENE_LOAD;
    Engine::Ref<Engine::AudioListener> m_audioListener;
    Engine::Color m_audioGraphColor = Engine::Color::white();
    int m_audioGraphResolution = 81;
    int m_audioTextUpdateRate = 3;
    Engine::FFTWindow m_FFTWindow = Engine::FFTWindow::Blackman;
    // Spectrum bins: a power of two from 64 to 8192.
    int m_spectrumSize = 512;

    // Properties.
    Mode OverlayMode() const { return m_overlayMode; }
    void SetOverlayMode(Mode value);
    bool EnableOnStartup() const { return m_enableOnStartup; }
    bool KeepAlive() const { return m_keepAlive; }
    bool Background() const { return m_background; }
    void SetBackground(bool value);
    Engine::Color BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(Engine::Color value);
    ModulePosition GraphModulePosition() const { return m_graphModulePosition; }
    void SetGraphModulePosition(ModulePosition value);
    ModuleState FpsModuleState() const { return m_fpsModuleState; }
    void SetFpsModuleState(ModuleState value);
    ModuleState RamModuleState() const { return m_ramModuleState; }
    void SetRamModuleState(ModuleState value);
    ModuleState AudioModuleState() const { return m_audioModuleState; }
    void SetAudioModuleState(ModuleState value);

    Engine::Color GoodFPSColor() const { return m_goodFpsColor; }
    void SetGoodFPSColor(Engine::Color value);
    int GoodFPSThreshold() const { return m_goodFpsThreshold; }
    void SetGoodFPSThreshold(int value);
    Engine::Color CautionFPSColor() const { return m_cautionFpsColor; }
    void SetCautionFPSColor(Engine::Color value);
    int CautionFPSThreshold() const { return m_cautionFpsThreshold; }
    void SetCautionFPSThreshold(int value);
    Engine::Color CriticalFPSColor() const { return m_criticalFpsColor; }
    void SetCriticalFPSColor(Engine::Color value);
    int FpsGraphResolution() const { return m_fpsGraphResolution; }
    void SetFpsGraphResolution(int value);
    int FpsTextUpdateRate() const { return m_fpsTextUpdateRate; }
    void SetFpsTextUpdateRate(int value);

    Engine::Color AllocatedRamColor() const { return m_allocatedRamColor; }
    void SetAllocatedRamColor(Engine::Color value);
    Engine::Color ReservedRamColor() const { return m_reservedRamColor; }
    void SetReservedRamColor(Engine::Color value);
    Engine::Color HeapRamColor() const { return m_heapRamColor; }
    void SetHeapRamColor(Engine::Color value);
    int RamGraphResolution() const { return m_ramGraphResolution; }
    void SetRamGraphResolution(int value);
    int RamTextUpdateRate() const { return m_ramTextUpdateRate; }
    void SetRamTextUpdateRate(int value);

    Engine::AudioListener* AudioListener() const { return m_audioListener.get(); }
    void SetAudioListener(Engine::AudioListener* value);
    LookForAudioListener FindAudioListenerInCameraIfNull() const { return m_findAudioListenerInCameraIfNull; }
    void SetFindAudioListenerInCameraIfNull(LookForAudioListener value);
    Engine::Color AudioGraphColor() const { return m_audioGraphColor; }
    void SetAudioGraphColor(Engine::Color value);
    int AudioGraphResolution() const { return m_audioGraphResolution; }
    void SetAudioGraphResolution(int value);
    int AudioTextUpdateRate() const { return m_audioTextUpdateRate; }
    void SetAudioTextUpdateRate(int value);
    Engine::FFTWindow FftWindow() const { return m_FFTWindow; }
    void SetFftWindow(Engine::FFTWindow value);
    int SpectrumSize() const { return m_spectrumSize; }
    void SetSpectrumSize(int value);

    // Measurements, read from the monitors on each call (0 or empty before they are found).
    float CurrentFPS() const;
    float AverageFPS() const;
    // The 1% low.
    float MinFPS() const;
    // The 0.1% low, not the highest frame rate.
    float MaxFPS() const;
    // MiB.
    float AllocatedRam() const;
    float ReservedRam() const;
    float HeapRam() const;
    // The audio monitor's live spectrum (its own array, not a copy).
    const std::vector<float>& Spectrum() const;
    // Decibels; -80 for silence, above 0 for a level over full scale.
    float MaxDB() const;

    // The corner is shared: FPS, RAM or AUDIO stores it and moves all three; ADVANCED does nothing.
    void SetModulePosition(ModuleType moduleType, ModulePosition modulePosition);
    // Switches one module now; the stored module-state setting is kept.
    void SetModuleMode(ModuleType moduleType, ModuleState moduleState);
    void SetPreset(ModulePreset modulePreset);
    // The next preset, wrapping from the last to FPS_BASIC.
    void ToggleModes();
    void ToggleActive();
    // Brings every module back to the state it had before Disable (or runs the start-up, if not yet done).
    void Enable();
    // Switches every module off, remembering its state.
    void Disable();

    bool initialized() const { return m_initialized; }
    bool active() const { return m_active; }
    bool focused() const { return m_focused; }
    ModulePreset modulePresetState() const { return m_modulePresetState; }

    // The first manager in the hierarchy of component's root (inactive objects included), or nullptr.
    static PerformanceManager* FindFor(const Engine::Component& component);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    static Engine::Color Bytes(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
    void Init();
    void CheckForHotkeyPresses();
    bool HotkeyFired(Engine::KeyCode key, bool ctrl, bool alt) const;
    bool CheckFor1KeyPress(Engine::KeyCode key) const;
    bool CheckFor2KeyPress(Engine::KeyCode key1, Engine::KeyCode key2) const;
    bool CheckFor3KeyPress(Engine::KeyCode key1, Engine::KeyCode key2, Engine::KeyCode key3) const;
    void UpdateAllParameters();
    void RefreshAllParameters();
    void UpdateFps();
    void UpdateRam();
    void UpdateAudio();
    void SetStates(ModuleState fps, ModuleState ram, ModuleState audio);

    bool m_initialized = false;
    bool m_active = true;
    bool m_focused = true;
    Engine::Ref<Performance_FpsManager> m_fpsManager;
    Engine::Ref<Performance_RamManager> m_ramManager;
    Engine::Ref<Performance_AudioManager> m_audioManager;
    Engine::Ref<Performance_FpsMonitor> m_fpsMonitor;
    Engine::Ref<Performance_RamMonitor> m_ramMonitor;
    Engine::Ref<Performance_AudioMonitor> m_audioMonitor;
    ModulePreset m_modulePresetState = ModulePreset::FPS_BASIC_ADVANCED_FULL;
};

}  // namespace TarvoGames::Performance
