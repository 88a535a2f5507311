/*
 * Makes the performance overlay known to the engine and puts it on screen. RegisterTypes runs the
 * engine modules' registrations, then those of the enumerations, the PerformanceManager and the
 * FPS, RAM and audio components, so that data can name these types and set their members. Hotkeys
 * and shaders go through small converting accessors, because data holds them as names while the
 * components hold a key code or a pointer. Install is a separate step: it queues a hook that
 * instantiates the overlay template, and it registers no types itself.
 */
#include "game/console/performance/PerformanceOverlayModule.h"

#include <algorithm>
#include <limits>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/CoreModule.h"
#include "engine/core/Log.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "game/console/performance/PerformanceManager.h"
#include "game/console/performance/audio/Performance_AudioGraph.h"
#include "game/console/performance/audio/Performance_AudioManager.h"
#include "game/console/performance/audio/Performance_AudioMonitor.h"
#include "game/console/performance/audio/Performance_AudioText.h"
#include "game/console/performance/fps/Performance_FpsGraph.h"
#include "game/console/performance/fps/Performance_FpsManager.h"
#include "game/console/performance/fps/Performance_FpsMonitor.h"
#include "game/console/performance/fps/Performance_FpsText.h"
#include "game/console/performance/ram/Performance_RamGraph.h"
#include "game/console/performance/ram/Performance_RamManager.h"
#include "game/console/performance/ram/Performance_RamMonitor.h"
#include "game/console/performance/ram/Performance_RamText.h"

namespace TarvoGames::Performance {

namespace {

using PM = PerformanceManager;

// Keys are named in data as input scripts name them ("G", "LeftControl").
template <Engine::KeyCode PM::*member>
std::string KeyName(PM& m) {
    // The member pointer is a template argument, so each hotkey member gets a plain function of
    // its own, whose address Field can take.
    return std::string(Engine::KeyCodeName(m.*member));
}
// A name that KeyCodeFromName does not know still overwrites the member with None: the earlier key
// is not kept, and the hotkey stays off until a valid name is set.
template <Engine::KeyCode PM::*member>
void SetKeyName(PM& m, const std::string& name) {
    Engine::KeyCode key = Engine::KeyCodeFromName(name);
    // None is both the answer for an unknown name and a legitimate choice, so the text decides: ""
    // and "None" turn the hotkey off quietly, while a misspelt name is logged.
    if (key == Engine::KeyCode::None && !name.empty() && name != "None")
        Engine::Log::Warning("[PerformanceManager] unknown key \"" + name + "\"; the hotkey is off");
    m.*member = key;
}

// Graph shaders are named in data by their file under assets/shaders ("GraphFull"); "" reads as the default.
template <typename G, Engine::Shader* G::*member>
std::string ShaderName(G& g) {
    Engine::Shader* s = g.*member;
    // A null pointer becomes an empty string, which SetShaderName turns back into null, so a graph
    // left on its default survives a read followed by a write.
    return s ? s->name() : std::string();
}
template <typename G, Engine::Shader* G::*member>
void SetShaderName(G& g, const std::string& name) {
    // An empty name skips the look-up and stores null; the audio graph hands that pointer to
    // GiveNewMaterial together with the name "GraphFull" or "GraphLight".
    g.*member = name.empty() ? nullptr : Engine::Shader::Find(name);
}

// Shared by the FPS, RAM and audio graphs. Both shader members must be declared in G itself: a
// pointer to an inherited member has the base's type, which the language does not convert for a
// template argument, so moving them into Performance_Graph would stop this from compiling.
template <typename G>
void GraphShaders(Engine::TypeBuilder<G>& b) {
    b.Field("ShaderFull", &ShaderName<G, &G::ShaderFull>, &SetShaderName<G, &G::ShaderFull>)
        .Field("ShaderLight", &ShaderName<G, &G::ShaderLight>, &SetShaderName<G, &G::ShaderLight>);
}

// Pairs the text used in data with each enumerator. The strings are independent of the C++ names,
// so an enumerator can be renamed as long as its string stays; changing a string breaks data that
// uses it.
void RegisterEnums(Engine::TypeRegistry& r) {
    const std::string scope = "TarvoGames::Performance::PerformanceManager::";
    // The audio graph uses this mode to pick its array limit and shader: ArrayMaxSizeFull and
    // ShaderFull for FULL, ArrayMaxSizeLight and ShaderLight for LIGHT.
    r.AddEnum<PM::Mode>(scope + "Mode", {{"FULL", PM::Mode::FULL}, {"LIGHT", PM::Mode::LIGHT}});
    r.AddEnum<PM::ModuleType>(scope + "ModuleType", {{"FPS", PM::ModuleType::FPS},
                                                     {"RAM", PM::ModuleType::RAM},
                                                     {"AUDIO", PM::ModuleType::AUDIO},
                                                     {"ADVANCED", PM::ModuleType::ADVANCED}});
    r.AddEnum<PM::ModuleState>(scope + "ModuleState", {{"FULL", PM::ModuleState::FULL},
                                                       {"TEXT", PM::ModuleState::TEXT},
                                                       {"BASIC", PM::ModuleState::BASIC},
                                                       {"BACKGROUND", PM::ModuleState::BACKGROUND},
                                                       {"OFF", PM::ModuleState::OFF}});
    r.AddEnum<PM::ModulePosition>(scope + "ModulePosition", {{"TOP_RIGHT", PM::ModulePosition::TOP_RIGHT},
                                                             {"TOP_LEFT", PM::ModulePosition::TOP_LEFT},
                                                             {"BOTTOM_RIGHT", PM::ModulePosition::BOTTOM_RIGHT},
                                                             {"BOTTOM_LEFT", PM::ModulePosition::BOTTOM_LEFT},
                                                             {"FREE", PM::ModulePosition::FREE}});
    // Governs how Performance_AudioMonitor finds a listener. ALWAYS and ON_SCENE_LOAD both search
    // the main camera when parameters are read without a listener. ALWAYS also retries on each
    // update while none is set, ON_SCENE_LOAD searches again after each scene load, and NEVER uses
    // only what the manager supplies.
    r.AddEnum<PM::LookForAudioListener>(scope + "LookForAudioListener",
                                        {{"ALWAYS", PM::LookForAudioListener::ALWAYS},
                                         {"ON_SCENE_LOAD", PM::LookForAudioListener::ON_SCENE_LOAD},
                                         {"NEVER", PM::LookForAudioListener::NEVER}});
    using P = PM::ModulePreset;
    r.AddEnum<P>(scope + "ModulePreset",
                 {{"FPS_BASIC", P::FPS_BASIC},
                  {"FPS_TEXT", P::FPS_TEXT},
                  {"FPS_FULL", P::FPS_FULL},
                  {"FPS_TEXT_RAM_TEXT", P::FPS_TEXT_RAM_TEXT},
                  {"FPS_FULL_RAM_TEXT", P::FPS_FULL_RAM_TEXT},
                  {"FPS_FULL_RAM_FULL", P::FPS_FULL_RAM_FULL},
                  {"FPS_TEXT_RAM_TEXT_AUDIO_TEXT", P::FPS_TEXT_RAM_TEXT_AUDIO_TEXT},
                  {"FPS_FULL_RAM_TEXT_AUDIO_TEXT", P::FPS_FULL_RAM_TEXT_AUDIO_TEXT},
                  {"FPS_FULL_RAM_FULL_AUDIO_TEXT", P::FPS_FULL_RAM_FULL_AUDIO_TEXT},
                  {"FPS_FULL_RAM_FULL_AUDIO_FULL", P::FPS_FULL_RAM_FULL_AUDIO_FULL},
                  {"FPS_FULL_RAM_FULL_AUDIO_FULL_ADVANCED_FULL", P::FPS_FULL_RAM_FULL_AUDIO_FULL_ADVANCED_FULL},
                  {"FPS_BASIC_ADVANCED_FULL", P::FPS_BASIC_ADVANCED_FULL}});
}

// Many settings appear twice: as a Field bound straight to the m_ member, and as a Property that
// goes through the getter and setter. Writing such a field only stores the value, while writing
// the property runs the setter, so the two are not interchangeable once the overlay is running.
void RegisterManager(Engine::TypeRegistry& r) {
    // EnableOnStartup, KeepAlive and the measured values such as CurrentFPS and MaxDB have a
    // getter only, so they cannot be written as properties. The hotkey settings and
    // m_audioListener exist as fields alone. Because a field write bypasses the setters, readers
    // keep their own limits: the audio graph raises its resolution to at least 1, and the audio
    // monitor clamps the spectrum size.
    r.Add<PM, Engine::Behaviour>("TarvoGames::Performance::PerformanceManager")
        .Field("m_overlayMode", &PM::m_overlayMode)
        .Field("m_enableOnStartup", &PM::m_enableOnStartup)
        .Field("m_keepAlive", &PM::m_keepAlive)
        .Field("m_background", &PM::m_background)
        .Field("m_backgroundColor", &PM::m_backgroundColor)
        .Field("m_enableHotkeys", &PM::m_enableHotkeys)
        .Field("m_toggleModeKeyCode", &KeyName<&PM::m_toggleModeKeyCode>, &SetKeyName<&PM::m_toggleModeKeyCode>)
        .Field("m_toggleModeCtrl", &PM::m_toggleModeCtrl)
        .Field("m_toggleModeAlt", &PM::m_toggleModeAlt)
        .Field("m_toggleActiveKeyCode", &KeyName<&PM::m_toggleActiveKeyCode>, &SetKeyName<&PM::m_toggleActiveKeyCode>)
        .Field("m_toggleActiveCtrl", &PM::m_toggleActiveCtrl)
        .Field("m_toggleActiveAlt", &PM::m_toggleActiveAlt)
        .Field("m_graphModulePosition", &PM::m_graphModulePosition)
        .Field("m_fpsModuleState", &PM::m_fpsModuleState)
        .Field("m_goodFpsColor", &PM::m_goodFpsColor)
        .Field("m_goodFpsThreshold", &PM::m_goodFpsThreshold)
        .Field("m_cautionFpsColor", &PM::m_cautionFpsColor)
        .Field("m_cautionFpsThreshold", &PM::m_cautionFpsThreshold)
        .Field("m_criticalFpsColor", &PM::m_criticalFpsColor)
        .Field("m_fpsGraphResolution", &PM::m_fpsGraphResolution)
        .Field("m_fpsTextUpdateRate", &PM::m_fpsTextUpdateRate)
        .Field("m_ramModuleState", &PM::m_ramModuleState)
        .Field("m_allocatedRamColor", &PM::m_allocatedRamColor)
        .Field("m_reservedRamColor", &PM::m_reservedRamColor)
        .Field("m_heapRamColor", &PM::m_heapRamColor)
        .Field("m_ramGraphResolution", &PM::m_ramGraphResolution)
        .Field("m_ramTextUpdateRate", &PM::m_ramTextUpdateRate)
        .Field("m_audioModuleState", &PM::m_audioModuleState)
        .Field("m_findAudioListenerInCameraIfNull", &PM::m_findAudioListenerInCameraIfNull)
        .Field("m_audioListener", &PM::m_audioListener)
        .Field("m_audioGraphColor", &PM::m_audioGraphColor)
        .Field("m_audioGraphResolution", &PM::m_audioGraphResolution)
        .Field("m_audioTextUpdateRate", &PM::m_audioTextUpdateRate)
        .Field("m_FFTWindow", &PM::m_FFTWindow)
        .Field("m_spectrumSize", &PM::m_spectrumSize)
        .Property("OverlayMode", &PM::OverlayMode, &PM::SetOverlayMode)
        .Property("EnableOnStartup", &PM::EnableOnStartup)
        .Property("KeepAlive", &PM::KeepAlive)
        .Property("Background", &PM::Background, &PM::SetBackground)
        .Property("BackgroundColor", &PM::BackgroundColor, &PM::SetBackgroundColor)
        .Property("GraphModulePosition", &PM::GraphModulePosition, &PM::SetGraphModulePosition)
        .Property("FpsModuleState", &PM::FpsModuleState, &PM::SetFpsModuleState)
        .Property("GoodFPSColor", &PM::GoodFPSColor, &PM::SetGoodFPSColor)
        .Property("GoodFPSThreshold", &PM::GoodFPSThreshold, &PM::SetGoodFPSThreshold)
        .Property("CautionFPSColor", &PM::CautionFPSColor, &PM::SetCautionFPSColor)
        .Property("CautionFPSThreshold", &PM::CautionFPSThreshold, &PM::SetCautionFPSThreshold)
        .Property("CriticalFPSColor", &PM::CriticalFPSColor, &PM::SetCriticalFPSColor)
        .Property("FpsGraphResolution", &PM::FpsGraphResolution, &PM::SetFpsGraphResolution)
        .Property("FpsTextUpdateRate", &PM::FpsTextUpdateRate, &PM::SetFpsTextUpdateRate)
        .Property("RamModuleState", &PM::RamModuleState, &PM::SetRamModuleState)
        .Property("AllocatedRamColor", &PM::AllocatedRamColor, &PM::SetAllocatedRamColor)
        .Property("ReservedRamColor", &PM::ReservedRamColor, &PM::SetReservedRamColor)
        .Property("HeapRamColor", &PM::HeapRamColor, &PM::SetHeapRamColor)
        .Property("RamGraphResolution", &PM::RamGraphResolution, &PM::SetRamGraphResolution)
        .Property("RamTextUpdateRate", &PM::RamTextUpdateRate, &PM::SetRamTextUpdateRate)
        .Property("AudioModuleState", &PM::AudioModuleState, &PM::SetAudioModuleState)
        .Property("FindAudioListenerInCameraIfNull", &PM::FindAudioListenerInCameraIfNull,
                  &PM::SetFindAudioListenerInCameraIfNull)
        .Property("AudioGraphColor", &PM::AudioGraphColor, &PM::SetAudioGraphColor)
        .Property("AudioGraphResolution", &PM::AudioGraphResolution, &PM::SetAudioGraphResolution)
        .Property("AudioTextUpdateRate", &PM::AudioTextUpdateRate, &PM::SetAudioTextUpdateRate)
        .Property("FftWindow", &PM::FftWindow, &PM::SetFftWindow)
        .Property("SpectrumSize", &PM::SpectrumSize, &PM::SetSpectrumSize)
        .Property("CurrentFPS", &PM::CurrentFPS)
        .Property("AverageFPS", &PM::AverageFPS)
        .Property("MinFPS", &PM::MinFPS)
        .Property("MaxFPS", &PM::MaxFPS)
        .Property("AllocatedRam", &PM::AllocatedRam)
        .Property("ReservedRam", &PM::ReservedRam)
        .Property("HeapRam", &PM::HeapRam)
        .Property("MaxDB", &PM::MaxDB)
        .Method("ToggleModes", &PM::ToggleModes)
        .Method("ToggleActive", &PM::ToggleActive)
        .Method("Enable", &PM::Enable)
        .Method("Disable", &PM::Disable)
        .Method("SetPreset", &PM::SetPreset);
}

// Each base is registered before the types that name it as their second template argument: the two
// abstract types come first, then the manager, monitor, text and graph of each module. A new
// module follows the same pattern, with its graph passed through GraphShaders.
void RegisterModules(Engine::TypeRegistry& r) {
    // What the module managers have in common is registered once on this abstract base; the
    // derived managers below add just their own fields.
    r.Add<Performance_ModuleManager, Engine::Behaviour>("TarvoGames::Performance::Performance_ModuleManager")
        .Abstract()
        .Field("m_backgroundImages", &Performance_ModuleManager::m_backgroundImages)
        .Method("UpdateParameters", &Performance_ModuleManager::UpdateParameters)
        .Method("RefreshParameters", &Performance_ModuleManager::RefreshParameters)
        .Method("RestorePreviousState", &Performance_ModuleManager::RestorePreviousState);
    // Carries no fields; it gives the three graph types a common base. Their shaders are added per
    // type by GraphShaders.
    r.Add<Performance_Graph, Engine::Behaviour>("TarvoGames::Performance::Performance_Graph").Abstract();

    r.Add<Performance_FpsManager, Performance_ModuleManager>("TarvoGames::Performance::Performance_FpsManager")
        .Field("m_fpsGraphObject", &Performance_FpsManager::m_fpsGraphObject)
        .Field("m_nonBasicTextObjects", &Performance_FpsManager::m_nonBasicTextObjects);
    using FM = Performance_FpsMonitor;
    // The capacity is a 16-bit member but data sees an int, so the setter clamps before narrowing:
    // 0 becomes 1 and 40000 becomes 32767, where a bare cast of 40000 would give -25536. The four
    // readings are cast to int and have no setter, so they are read-only.
    r.Add<FM, Engine::Behaviour>("TarvoGames::Performance::Performance_FpsMonitor")
        .Field(
            "m_fpsSamplesCapacity", [](FM& m) { return static_cast<int>(m.m_fpsSamplesCapacity); },
            [](FM& m, int v) { m.m_fpsSamplesCapacity = static_cast<int16_t>(std::clamp(v, 1, 32767)); })
        .Property("CurrentFPS", [](FM& m) { return static_cast<int>(m.CurrentFPS()); })
        .Property("AverageFPS", [](FM& m) { return static_cast<int>(m.AverageFPS()); })
        .Property("OnePercentFPS", [](FM& m) { return static_cast<int>(m.OnePercentFPS()); })
        .Property("Zero1PercentFps", [](FM& m) { return static_cast<int>(m.Zero1PercentFps()); });
    // The update rates of the texts are not registered on the text components; they are fields of
    // PerformanceManager, such as m_fpsTextUpdateRate.
    r.Add<Performance_FpsText, Engine::Behaviour>("TarvoGames::Performance::Performance_FpsText")
        .Field("m_fpsText", &Performance_FpsText::m_fpsText)
        .Field("m_msText", &Performance_FpsText::m_msText)
        .Field("m_avgFpsText", &Performance_FpsText::m_avgFpsText)
        .Field("m_onePercentFpsText", &Performance_FpsText::m_onePercentFpsText)
        .Field("m_zero1PercentFpsText", &Performance_FpsText::m_zero1PercentFpsText);
    GraphShaders(r.Add<Performance_FpsGraph, Performance_Graph>("TarvoGames::Performance::Performance_FpsGraph")
                     .Field("m_imageGraph", &Performance_FpsGraph::m_imageGraph));

    r.Add<Performance_RamManager, Performance_ModuleManager>("TarvoGames::Performance::Performance_RamManager")
        .Field("m_ramGraphObject", &Performance_RamManager::m_ramGraphObject);
    r.Add<Performance_RamMonitor, Engine::Behaviour>("TarvoGames::Performance::Performance_RamMonitor")
        .Property("AllocatedRam", &Performance_RamMonitor::AllocatedRam)
        .Property("ReservedRam", &Performance_RamMonitor::ReservedRam)
        .Property("HeapRam", &Performance_RamMonitor::HeapRam);
    r.Add<Performance_RamText, Engine::Behaviour>("TarvoGames::Performance::Performance_RamText")
        .Field("m_allocatedSystemMemorySizeText", &Performance_RamText::m_allocatedSystemMemorySizeText)
        .Field("m_reservedSystemMemorySizeText", &Performance_RamText::m_reservedSystemMemorySizeText)
        .Field("m_heapSystemMemorySizeText", &Performance_RamText::m_heapSystemMemorySizeText);
    GraphShaders(r.Add<Performance_RamGraph, Performance_Graph>("TarvoGames::Performance::Performance_RamGraph")
                     .Field("m_imageAllocated", &Performance_RamGraph::m_imageAllocated)
                     .Field("m_imageReserved", &Performance_RamGraph::m_imageReserved)
                     .Field("m_imageHeap", &Performance_RamGraph::m_imageHeap));

    // Data links the graph object and the decibel text here because this manager acts on them:
    // SetGraphActive passes the object on with the graph, and SetPosition aligns the text.
    r.Add<Performance_AudioManager, Performance_ModuleManager>("TarvoGames::Performance::Performance_AudioManager")
        .Field("m_audioGraphObject", &Performance_AudioManager::m_audioGraphObject)
        .Field("m_audioDbText", &Performance_AudioManager::m_audioDbText);
    r.Add<Performance_AudioMonitor, Engine::Behaviour>("TarvoGames::Performance::Performance_AudioMonitor")
        .Property("MaxDB", &Performance_AudioMonitor::MaxDB)
        .Property("SpectrumDataAvailable", &Performance_AudioMonitor::SpectrumDataAvailable);
    r.Add<Performance_AudioText, Engine::Behaviour>("TarvoGames::Performance::Performance_AudioText")
        .Field("m_DBText", &Performance_AudioText::m_DBText);
    // m_imageGraph receives the current spectrum and m_imageGraphHighestValues the falling peaks.
    // Each has a Performance_GraphShader of its own, but both use the one ShaderFull and
    // ShaderLight pair added here.
    GraphShaders(r.Add<Performance_AudioGraph, Performance_Graph>("TarvoGames::Performance::Performance_AudioGraph")
                     .Field("m_imageGraph", &Performance_AudioGraph::m_imageGraph)
                     .Field("m_imageGraphHighestValues", &Performance_AudioGraph::m_imageGraphHighestValues));
}

}  // namespace

void PerformanceOverlayModule::RegisterTypes(Engine::TypeRegistry& r) {
    // The engine modules go first because the registrations below build on their types:
    // Engine::Behaviour is the base of the components, and fields refer to engine images, texts
    // and an audio listener.
    Engine::CoreModule::RegisterTypes(r);
    Engine::AudioModule::RegisterTypes(r);
    Engine::UiModule::RegisterTypes(r);
    RegisterEnums(r);
    RegisterManager(r);
    RegisterModules(r);
}

// Only queues work: nothing is loaded or created here. The overlay's types must be registered by
// the time the hook runs, because the template is built from them.
void PerformanceOverlayModule::Install() {
    // One flag for the whole process, never reset. Without it a second call would add a second
    // hook, and two overlays would be placed over the game.
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The lambda captures nothing: OverlayTemplate is a static constant, so the hook depends on no
    // object's lifetime. The resource path is resolved when the hook runs, not when Install is
    // called.
    Engine::StartupHooks::AddAfterFirstSceneLoad([] {
        // The copy checks the file as it is made (a broken one is refused, its errors logged): one expansion
        // of the overlay's template, not a check and a copy.
        Engine::Instantiate(Engine::TemplateRef{Engine::Resources::TemplatePath(OverlayTemplate)});
    });
}

}  // namespace TarvoGames::Performance
