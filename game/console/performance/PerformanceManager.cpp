/*
 * Runs the performance overlay from one object that holds the settings and passes changes on to
 * the FPS, RAM and audio modules. Start leads to Init, which finds the modules and their monitors
 * below this object and applies the stored corner and states; until then the references are empty,
 * and setters only store. Afterwards Update polls the hotkeys, which step through the presets or
 * hide and show the modules. Stored module states and live ones are separate: presets and hiding
 * change only the live ones. Other code reads the measurements through this object, which fetches
 * them from the monitors.
 */
#include "game/console/performance/PerformanceManager.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/console/performance/audio/Performance_AudioManager.h"
#include "game/console/performance/audio/Performance_AudioMonitor.h"
#include "game/console/performance/fps/Performance_FpsManager.h"
#include "game/console/performance/fps/Performance_FpsMonitor.h"
#include "game/console/performance/ram/Performance_RamManager.h"
#include "game/console/performance/ram/Performance_RamMonitor.h"
#include "game/console/performance/utils/Performance_FloatString.h"
#include "game/console/performance/utils/Performance_IntString.h"

namespace TarvoGames::Performance {

using Engine::KeyCode;

// The search starts at the root and not at the component, so the caller may sit in any branch of
// the hierarchy that holds the overlay.
PerformanceManager* PerformanceManager::FindFor(const Engine::Component& component) {
    return component.transform().root().sceneObject().GetComponentInChildren<PerformanceManager>(true);
}

// Setters: store, then let the modules concerned read their settings again.

void PerformanceManager::SetOverlayMode(Mode value) {
    // The value is stored before the modules are told, since they read it back from the settings;
    // the other setters keep the same order.
    m_overlayMode = value;
    UpdateAllParameters();
}
void PerformanceManager::SetBackground(bool value) {
    m_background = value;
    UpdateAllParameters();
}
void PerformanceManager::SetBackgroundColor(Engine::Color value) {
    m_backgroundColor = value;
    UpdateAllParameters();
}
// The corner is handed over directly instead of through UpdateAllParameters. Called before Init,
// this only stores the value, and Init applies it later.
void PerformanceManager::SetGraphModulePosition(ModulePosition value) {
    m_graphModulePosition = value;
    if (auto* m = m_fpsManager.get()) m->SetPosition(value);
    if (auto* m = m_ramManager.get()) m->SetPosition(value);
    if (auto* m = m_audioManager.get()) m->SetPosition(value);
}
// Changes both the stored setting, which Init applies at start-up, and the live module.
// SetModuleMode changes the live module alone.
void PerformanceManager::SetFpsModuleState(ModuleState value) {
    m_fpsModuleState = value;
    if (auto* m = m_fpsManager.get()) m->SetState(value, false);
}
void PerformanceManager::SetRamModuleState(ModuleState value) {
    m_ramModuleState = value;
    if (auto* m = m_ramManager.get()) m->SetState(value, false);
}
void PerformanceManager::SetAudioModuleState(ModuleState value) {
    m_audioModuleState = value;
    if (auto* m = m_audioManager.get()) m->SetState(value, false);
}

// This setter and the other FPS settings below notify only the FPS module, so changing a colour or
// threshold does not disturb RAM and audio.
void PerformanceManager::SetGoodFPSColor(Engine::Color value) {
    m_goodFpsColor = value;
    UpdateFps();
}
void PerformanceManager::SetGoodFPSThreshold(int value) {
    m_goodFpsThreshold = value;
    UpdateFps();
}
void PerformanceManager::SetCautionFPSColor(Engine::Color value) {
    m_cautionFpsColor = value;
    UpdateFps();
}
void PerformanceManager::SetCautionFPSThreshold(int value) {
    m_cautionFpsThreshold = value;
    UpdateFps();
}
void PerformanceManager::SetCriticalFPSColor(Engine::Color value) {
    m_criticalFpsColor = value;
    UpdateFps();
}
void PerformanceManager::SetFpsGraphResolution(int value) {
    m_fpsGraphResolution = value;
    UpdateFps();
}
void PerformanceManager::SetFpsTextUpdateRate(int value) {
    m_fpsTextUpdateRate = value;
    UpdateFps();
}

// RAM settings go to the RAM module only, in the same way.
void PerformanceManager::SetAllocatedRamColor(Engine::Color value) {
    m_allocatedRamColor = value;
    UpdateRam();
}
void PerformanceManager::SetReservedRamColor(Engine::Color value) {
    m_reservedRamColor = value;
    UpdateRam();
}
void PerformanceManager::SetHeapRamColor(Engine::Color value) {
    m_heapRamColor = value;
    UpdateRam();
}
void PerformanceManager::SetRamGraphResolution(int value) {
    m_ramGraphResolution = value;
    UpdateRam();
}
void PerformanceManager::SetRamTextUpdateRate(int value) {
    m_ramTextUpdateRate = value;
    UpdateRam();
}

// Audio settings, the listener included, go to the audio module only.
void PerformanceManager::SetAudioListener(Engine::AudioListener* value) {
    m_audioListener = value;
    UpdateAudio();
}
void PerformanceManager::SetFindAudioListenerInCameraIfNull(LookForAudioListener value) {
    m_findAudioListenerInCameraIfNull = value;
    UpdateAudio();
}
void PerformanceManager::SetAudioGraphColor(Engine::Color value) {
    m_audioGraphColor = value;
    UpdateAudio();
}
void PerformanceManager::SetAudioGraphResolution(int value) {
    m_audioGraphResolution = value;
    UpdateAudio();
}
void PerformanceManager::SetAudioTextUpdateRate(int value) {
    m_audioTextUpdateRate = value;
    UpdateAudio();
}
void PerformanceManager::SetFftWindow(Engine::FFTWindow value) {
    m_FFTWindow = value;
    UpdateAudio();
}
void PerformanceManager::SetSpectrumSize(int value) {
    m_spectrumSize = value;
    UpdateAudio();
}

// The null check makes the setters usable before Init and in an overlay that lacks this module.
void PerformanceManager::UpdateFps() {
    if (auto* m = m_fpsManager.get()) m->UpdateParameters();
}
void PerformanceManager::UpdateRam() {
    if (auto* m = m_ramManager.get()) m->UpdateParameters();
}
void PerformanceManager::UpdateAudio() {
    if (auto* m = m_audioManager.get()) m->UpdateParameters();
}
void PerformanceManager::UpdateAllParameters() {
    UpdateFps();
    UpdateRam();
    UpdateAudio();
}
// Calls RefreshParameters, a different entry point of the modules from the UpdateParameters used
// by the setters; OnApplicationFocus uses it when focus returns.
void PerformanceManager::RefreshAllParameters() {
    if (auto* m = m_fpsManager.get()) m->RefreshParameters();
    if (auto* m = m_ramManager.get()) m->RefreshParameters();
    if (auto* m = m_audioManager.get()) m->RefreshParameters();
}

// Measurements.

float PerformanceManager::CurrentFPS() const {
    auto* m = m_fpsMonitor.get();
    return m ? static_cast<float>(m->CurrentFPS()) : 0.0f;
}
float PerformanceManager::AverageFPS() const {
    auto* m = m_fpsMonitor.get();
    return m ? static_cast<float>(m->AverageFPS()) : 0.0f;
}
float PerformanceManager::MinFPS() const {
    auto* m = m_fpsMonitor.get();
    return m ? static_cast<float>(m->OnePercentFPS()) : 0.0f;
}
float PerformanceManager::MaxFPS() const {
    auto* m = m_fpsMonitor.get();
    return m ? static_cast<float>(m->Zero1PercentFps()) : 0.0f;
}
float PerformanceManager::AllocatedRam() const {
    auto* m = m_ramMonitor.get();
    return m ? m->AllocatedRam() : 0.0f;
}
float PerformanceManager::ReservedRam() const {
    auto* m = m_ramMonitor.get();
    return m ? m->ReservedRam() : 0.0f;
}
float PerformanceManager::HeapRam() const {
    auto* m = m_ramMonitor.get();
    return m ? m->HeapRam() : 0.0f;
}
const std::vector<float>& PerformanceManager::Spectrum() const {
    // The function returns a reference, so the empty result has to outlive the call; a static
    // vector does, and it is shared by all callers.
    static const std::vector<float> none;
    auto* m = m_audioMonitor.get();
    return m ? m->Spectrum() : none;
}
float PerformanceManager::MaxDB() const {
    auto* m = m_audioMonitor.get();
    return m ? m->MaxDB() : 0.0f;
}

// Operations.

void PerformanceManager::SetModulePosition(ModuleType moduleType, ModulePosition modulePosition) {
    // The test comes before the store, so ADVANCED leaves the shared corner setting as it was.
    if (moduleType != ModuleType::FPS && moduleType != ModuleType::RAM && moduleType != ModuleType::AUDIO) return;
    m_graphModulePosition = modulePosition;
    if (auto* m = m_ramManager.get()) m->SetPosition(modulePosition);
    if (auto* m = m_fpsManager.get()) m->SetPosition(modulePosition);
    if (auto* m = m_audioManager.get()) m->SetPosition(modulePosition);
}

void PerformanceManager::SetModuleMode(ModuleType moduleType, ModuleState moduleState) {
    // ADVANCED ends in the default branch, as there is no module to switch.
    switch (moduleType) {
        case ModuleType::FPS:
            if (auto* m = m_fpsManager.get()) m->SetState(moduleState, false);
            break;
        case ModuleType::RAM:
            if (auto* m = m_ramManager.get()) m->SetState(moduleState, false);
            break;
        case ModuleType::AUDIO:
            if (auto* m = m_audioManager.get()) m->SetState(moduleState, false);
            break;
        default: break;
    }
}

// Sets the live states only. The m_...ModuleState settings and m_active stay as they are, and a
// missing module is skipped.
void PerformanceManager::SetStates(ModuleState fps, ModuleState ram, ModuleState audio) {
    if (auto* m = m_fpsManager.get()) m->SetState(fps, false);
    if (auto* m = m_ramManager.get()) m->SetState(ram, false);
    if (auto* m = m_audioManager.get()) m->SetState(audio, false);
}

void PerformanceManager::SetPreset(ModulePreset modulePreset) {
    using S = ModuleState;
    // Recorded first because ToggleModes steps on from this value.
    m_modulePresetState = modulePreset;
    switch (modulePreset) {
        case ModulePreset::FPS_BASIC: SetStates(S::BASIC, S::OFF, S::OFF); break;
        case ModulePreset::FPS_TEXT: SetStates(S::TEXT, S::OFF, S::OFF); break;
        case ModulePreset::FPS_FULL: SetStates(S::FULL, S::OFF, S::OFF); break;
        case ModulePreset::FPS_TEXT_RAM_TEXT: SetStates(S::TEXT, S::TEXT, S::OFF); break;
        case ModulePreset::FPS_FULL_RAM_TEXT: SetStates(S::FULL, S::TEXT, S::OFF); break;
        case ModulePreset::FPS_FULL_RAM_FULL: SetStates(S::FULL, S::FULL, S::OFF); break;
        case ModulePreset::FPS_TEXT_RAM_TEXT_AUDIO_TEXT: SetStates(S::TEXT, S::TEXT, S::TEXT); break;
        case ModulePreset::FPS_FULL_RAM_TEXT_AUDIO_TEXT: SetStates(S::FULL, S::TEXT, S::TEXT); break;
        case ModulePreset::FPS_FULL_RAM_FULL_AUDIO_TEXT: SetStates(S::FULL, S::FULL, S::TEXT); break;
        // These two presets ask for the same states, so a ToggleModes step from the first to the
        // second changes none of them.
        case ModulePreset::FPS_FULL_RAM_FULL_AUDIO_FULL:
        case ModulePreset::FPS_FULL_RAM_FULL_AUDIO_FULL_ADVANCED_FULL: SetStates(S::FULL, S::FULL, S::FULL); break;
        case ModulePreset::FPS_BASIC_ADVANCED_FULL: SetStates(S::BASIC, S::OFF, S::OFF); break;
        default:
            Engine::Log::Warning("[PerformanceManager]::SetPreset - Tried to set a preset that is not supported.");
            break;
    }
}

// Steps through the enum by number: FPS_BASIC (0) goes to FPS_TEXT (1), and
// FPS_BASIC_ADVANCED_FULL (11) wraps to 0. That last value is also the initial one, so the first
// press selects FPS_BASIC. The presets must stay numbered without gaps, and a new one belongs
// before FPS_BASIC_ADVANCED_FULL, or the wrap would skip it.
void PerformanceManager::ToggleModes() {
    int current = static_cast<int>(m_modulePresetState);
    int last = static_cast<int>(ModulePreset::FPS_BASIC_ADVANCED_FULL);
    SetPreset(current < last ? static_cast<ModulePreset>(current + 1) : ModulePreset::FPS_BASIC);
}

void PerformanceManager::ToggleActive() {
    if (m_active) Disable();
    else Enable();
}

void PerformanceManager::Enable() {
    if (m_active) return;
    if (!m_initialized) {
        Init();
        return;
    }
    // The state to return to is kept by each module, not here, so modules that differed before
    // hiding come back different.
    if (auto* m = m_fpsManager.get()) m->SetState(m->previousModuleState(), false);
    if (auto* m = m_ramManager.get()) m->SetState(m->previousModuleState(), false);
    if (auto* m = m_audioManager.get()) m->SetState(m->previousModuleState(), false);
    m_active = true;
}

// The guard means a repeated call sends no second OFF to modules that are already hidden. The
// stored state settings are not touched.
void PerformanceManager::Disable() {
    if (!m_active) return;
    SetStates(ModuleState::OFF, ModuleState::OFF, ModuleState::OFF);
    m_active = false;
}

// Life cycle.

void PerformanceManager::Start() {
    // A second overlay has destroyed itself in Awake; it must not take over the modules.
    if (!IsRegisteredInstance()) return;
    Init();
}

void PerformanceManager::Init() {
    // The root is passed, not this object, so the request covers the whole hierarchy the overlay
    // hangs in.
    if (m_keepAlive) Engine::SceneManager::DontDestroyOnLoad(&transform().root().sceneObject());
    Engine::SceneObject& self = sceneObject();
    // The true argument includes inactive objects, so modules and monitors that begin switched off
    // are found as well.
    m_fpsMonitor = self.GetComponentInChildren<Performance_FpsMonitor>(true);
    m_ramMonitor = self.GetComponentInChildren<Performance_RamMonitor>(true);
    m_audioMonitor = self.GetComponentInChildren<Performance_AudioMonitor>(true);
    m_fpsManager = self.GetComponentInChildren<Performance_FpsManager>(true);
    m_ramManager = self.GetComponentInChildren<Performance_RamManager>(true);
    m_audioManager = self.GetComponentInChildren<Performance_AudioManager>(true);
    // From here the stored settings reach the modules, including values set before start-up, when
    // there was no module to receive them.
    if (auto* m = m_fpsManager.get()) m->SetPosition(m_graphModulePosition);
    if (auto* m = m_ramManager.get()) m->SetPosition(m_graphModulePosition);
    if (auto* m = m_audioManager.get()) m->SetPosition(m_graphModulePosition);
    // The starting states come from the three settings, not from m_modulePresetState. They have to
    // be applied before the hiding below, so that the modules have had them before they receive
    // OFF.
    SetStates(m_fpsModuleState, m_ramModuleState, m_audioModuleState);
    if (!m_enableOnStartup) {
        // m_active is true from construction, so in a normal start this toggle ends in Disable:
        // the modules go to OFF and a later Enable can bring them back.
        ToggleActive();
        // Hiding works through the module states, so the canvas itself has to be enabled for the
        // modules to be seen once they are shown again.
        if (auto* canvas = GetComponent<Engine::Canvas>()) canvas->SetEnabled(true);
    }
    // Set last, so a focus change refreshes the modules only once they have been found and set up.
    m_initialized = true;
}

// Hotkeys are ignored while the application is out of focus.
void PerformanceManager::Update() {
    if (m_focused && m_enableHotkeys) CheckForHotkeyPresses();
}

// The two hotkeys are tested independently, so both can act in one frame, the preset step first.
void PerformanceManager::CheckForHotkeyPresses() {
    if (HotkeyFired(m_toggleModeKeyCode, m_toggleModeCtrl, m_toggleModeAlt)) ToggleModes();
    if (HotkeyFired(m_toggleActiveKeyCode, m_toggleActiveCtrl, m_toggleActiveAlt)) ToggleActive();
}

// Either the left or the right key counts for each modifier, which makes four combinations when
// both are wanted. A modifier that is not wanted is not tested: with the default of Control and G,
// holding Alt as well does not prevent the hotkey.
bool PerformanceManager::HotkeyFired(KeyCode key, bool ctrl, bool alt) const {
    if (ctrl && alt)
        return CheckFor3KeyPress(key, KeyCode::LeftControl, KeyCode::LeftAlt) ||
               CheckFor3KeyPress(key, KeyCode::RightControl, KeyCode::LeftAlt) ||
               CheckFor3KeyPress(key, KeyCode::LeftControl, KeyCode::RightAlt) ||
               CheckFor3KeyPress(key, KeyCode::RightControl, KeyCode::RightAlt);
    if (ctrl) return CheckFor2KeyPress(key, KeyCode::LeftControl) || CheckFor2KeyPress(key, KeyCode::RightControl);
    if (alt) return CheckFor2KeyPress(key, KeyCode::LeftAlt) || CheckFor2KeyPress(key, KeyCode::RightAlt);
    return CheckFor1KeyPress(key);
}

bool PerformanceManager::CheckFor1KeyPress(KeyCode key) const { return Engine::Input::GetKeyDown(key); }

bool PerformanceManager::CheckFor2KeyPress(KeyCode key1, KeyCode key2) const {
    using Engine::Input;
    // One key must go down in this frame while the other is held, in either order: Control then G
    // fires, and so does G then Control. Holding both does not repeat, because GetKeyDown is true
    // only in the frame of the press.
    return (Input::GetKeyDown(key1) && Input::GetKey(key2)) || (Input::GetKeyDown(key2) && Input::GetKey(key1));
}

bool PerformanceManager::CheckFor3KeyPress(KeyCode key1, KeyCode key2, KeyCode key3) const {
    using Engine::Input;
    // The same rule for three keys: whichever is pressed last fires the hotkey, provided the other
    // two are held.
    return (Input::GetKeyDown(key1) && Input::GetKey(key2) && Input::GetKey(key3)) ||
           (Input::GetKeyDown(key2) && Input::GetKey(key1) && Input::GetKey(key3)) ||
           (Input::GetKeyDown(key3) && Input::GetKey(key1) && Input::GetKey(key2));
}

// Losing focus only stores the flag, which stops the hotkeys; the refresh happens on its return.
void PerformanceManager::OnApplicationFocus(bool focused) {
    m_focused = focused;
    if (m_initialized && focused) RefreshAllParameters();
}

void PerformanceManager::OnDestroy() {
    // Only the overlay in use owns the caches; a second one that removes itself leaves them be.
    bool registered = IsRegisteredInstance();
    // The registration is read before this call, because the base class may change it while
    // cleaning up.
    Performance_Singleton<PerformanceManager>::OnDestroy();
    if (!registered) return;
    // The two string caches are released through static calls, not through a member, so this must
    // run only for the registered overlay.
    Performance_IntString::Dispose();
    Performance_FloatString::Dispose();
}

}  // namespace TarvoGames::Performance
