/*
 * Measures the game's audio output on each update: a loudness in decibels, a spectrum and, for
 * each spectrum entry, a peak that falls off over time. Settings come from the PerformanceManager
 * through UpdateParameters, which also sizes and clears both arrays. Analyse measures only with a
 * listener and a non-empty spectrum; the search mode decides when a listener is looked for on the
 * main camera.
 */
#include "game/console/performance/audio/Performance_AudioMonitor.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace TarvoGames::Performance {

using Look = PerformanceManager::LookForAudioListener;

float Performance_AudioMonitor::lin2dB(float linear) {
    // The negated test also catches NaN, along with zero and negative input. An input of 0.1 gives
    // -20 dB, which dBNormalized maps to 0.875.
    if (!(linear > 0)) return -160.0f;
    return std::clamp(20.0f * std::log10(linear), -160.0f, 0.0f);
}

float Performance_AudioMonitor::dBNormalized(float db) { return (db + 160.0f) / 160.0f; }

Engine::AudioListener* Performance_AudioMonitor::FindAudioListener() {
    Engine::Camera* camera = Engine::Camera::main();
    return camera ? camera->GetComponent<Engine::AudioListener>() : nullptr;
}

void Performance_AudioMonitor::Awake() { Init(); }

void Performance_AudioMonitor::Init() {
    m_overlayManager = PerformanceManager::FindFor(*this);
    UpdateParameters();
    // The handle is 0 until subscribed, so running Init again adds no second listener.
    if (m_sceneLoadedListener == 0) {
        Engine::Ref<Performance_AudioMonitor> self(this);
        m_sceneLoadedListener = Engine::SceneManager::AddSceneLoadedListener([self](Engine::Scene& scene) {
            if (Performance_AudioMonitor* monitor = self.get()) monitor->OnSceneLoaded(scene);
        });
    }
}

void Performance_AudioMonitor::OnDestroy() {
    if (m_sceneLoadedListener != 0) Engine::SceneManager::RemoveSceneLoadedListener(m_sceneLoadedListener);
    m_sceneLoadedListener = 0;
}

void Performance_AudioMonitor::UpdateParameters() {
    if (PerformanceManager* manager = m_overlayManager.get()) {
        m_findAudioListenerInCameraIfNull = manager->FindAudioListenerInCameraIfNull();
        m_audioListener = manager->AudioListener();
        m_FFTWindow = manager->FftWindow();
        m_spectrumSize = manager->SpectrumSize();
    }
    if (!m_audioListener && m_findAudioListenerInCameraIfNull != Look::NEVER) m_audioListener = FindAudioListener();
    // The engine reports a size its analysis does not take; the arrays never grow past the output history.
    const size_t size = static_cast<size_t>(std::clamp(m_spectrumSize, 0, Engine::AudioOutput::historyFrames));
    m_spectrum.assign(size, 0.0f);
    m_spectrumHighestValues.assign(size, 0.0f);
}

void Performance_AudioMonitor::OnSceneLoaded(Engine::Scene&) {
    // Replaces the current listener, even one supplied by the manager.
    if (m_findAudioListenerInCameraIfNull == Look::ON_SCENE_LOAD) m_audioListener = FindAudioListener();
}

void Performance_AudioMonitor::Update() { Analyse(Engine::Time::deltaTime()); }

void Performance_AudioMonitor::Analyse(float dt) {
    if (!m_audioListener) {
        if (m_findAudioListenerInCameraIfNull == Look::ALWAYS) m_audioListener = FindAudioListener();
        // A listener found just now is first used on the next update.
        return;
    }
    if (m_spectrum.empty()) return;
    const int size = static_cast<int>(m_spectrum.size());

    // The level of the last samples. The spectrum array is the sample buffer until the transform replaces it.
    Engine::AudioOutput::GetOutputData(m_spectrum.data(), size, 0);
    double sum = 0;
    for (float s : m_spectrum) sum += static_cast<double>(s) * s;
    float rms = static_cast<float>(std::sqrt(sum / size));
    // An rms equal to m_refValue reads 0 dB. Silence would take the logarithm of zero, so it is
    // set to -80 directly.
    float db = rms > 0 ? 20.0f * std::log10(rms / m_refValue) : -80.0f;
    m_maxDB = std::max(db, -80.0f);

    // A size the analysis does not accept is reported once by the engine and reads as zeros.
    Engine::AudioOutput::GetSpectrumData(m_spectrum.data(), size, 0, m_FFTWindow);
    // A louder entry lifts its peak at once; otherwise the peak falls in proportion to itself: 0.5
    // with a dt of 0.1 drops to 0.4. With a dt of 0.5 or more it reaches 0.
    for (size_t i = 0; i < m_spectrum.size(); ++i) {
        float& peak = m_spectrumHighestValues[i];
        if (m_spectrum[i] > peak) peak = m_spectrum[i];
        else peak = std::clamp(peak - peak * dt * 2.0f, 0.0f, 1.0f);
    }
}

}  // namespace TarvoGames::Performance
