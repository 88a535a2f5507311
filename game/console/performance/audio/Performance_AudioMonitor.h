#pragma once
#include <vector>

#include "engine/audio/FFTWindow.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/console/performance/PerformanceManager.h"

namespace Engine {
class AudioListener;
class Scene;
}  // namespace Engine

namespace TarvoGames::Performance {

// Analyses what the game outputs while it has a listener: every frame the level in decibels from the last
// m_spectrumSize samples of channel 0 (-80 for silence, no upper limit), the windowed spectrum of channel 0,
// and peaks that follow the spectrum up at once and fall by 2 * dt of their height per frame (scaled time, so
// they hold while the game is paused). The listener comes from the overlay manager or the main camera.
class Performance_AudioMonitor : public Engine::Behaviour {
public:
    static constexpr float m_refValue = 1.0f;

    // Magnitudes, m_spectrumSize entries; the same array every frame until the settings change.
    const std::vector<float>& Spectrum() const { return m_spectrum; }
    const std::vector<float>& SpectrumHighestValues() const { return m_spectrumHighestValues; }
    float MaxDB() const { return m_maxDB; }
    bool SpectrumDataAvailable() const { return static_cast<bool>(m_audioListener); }
    Engine::AudioListener* audioListener() const { return m_audioListener.get(); }

    // Copies the audio settings from the overlay manager and starts the arrays (and peaks) again at 0.
    void UpdateParameters();
    // 20 * log10(linear), limited to -160 .. 0.
    static float lin2dB(float linear);
    // -160 dB gives 0, 0 dB gives 1.
    static float dBNormalized(float db);
    // The main camera's listener, or none.
    static Engine::AudioListener* FindAudioListener();
    void OnSceneLoaded(Engine::Scene& scene);
    // One frame's analysis, dt the scaled frame time (public for tests and benchmarks).
    void Analyse(float deltaTime);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Init();
    Engine::Ref<PerformanceManager> m_overlayManager;
    Engine::Ref<Engine::AudioListener> m_audioListener;
    PerformanceManager::LookForAudioListener m_findAudioListenerInCameraIfNull =
        PerformanceManager::LookForAudioListener::ON_SCENE_LOAD;
    Engine::FFTWindow m_FFTWindow = Engine::FFTWindow::Blackman;
    int m_spectrumSize = 512;
    std::vector<float> m_spectrum;
    std::vector<float> m_spectrumHighestValues;
    float m_maxDB = 0;
    int m_sceneLoadedListener = 0;
};

}  // namespace TarvoGames::Performance
