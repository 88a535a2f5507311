// The audio work of one frame: mixing a busy scene and reading the overlay's spectrum.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneObject.h"

using namespace Engine;

namespace {

// A listener and `voices` looping sounds spread around it.
void BuildScene(int voices) {
    // The benchmark library may call a benchmark function several times while it settles the
    // iteration count, so each call starts from a reset scene.
    FrameLoop::Reset();
    Application::SetHeadless(true);
    AudioModule::Install();
    SceneObject::Create("Listener")->AddComponent<AudioListener>();
    const AudioClipPtr clips[] = {SynthClips::Sine(880.0f, 0.6f, 0.35f), SynthClips::Sine(55.0f, 0.8f, 1.4f),
                                  SynthClips::Sine(110.0f, 0.2f, 8.0f)};
    for (int i = 0; i < voices; ++i) {
        SceneObject* o = SceneObject::Create("Source");
        // Spreads x over -3 to 3 and z over 1 to 5: voice 0 sits at (-3, 0, 1), voice 8 at (-2, 0,
        // 4). Positions repeat after 35 voices.
        o->transform().SetPosition({static_cast<float>(i % 7) - 3, 0, static_cast<float>(i % 5) + 1});
        auto* s = o->AddComponent<AudioSource>();
        // The sources take the three clips in turn and share them. Looping keeps the voices from
        // running out during a long measurement.
        s->clip = clips[i % 3];
        s->loop = true;
        // Eight pitches from 0.8 to 1.15, so sources sharing a clip do not all play it at the same
        // rate.
        s->pitch = 0.8f + 0.05f * static_cast<float>(i % 8);
        s->Play();
    }
}

// One 60 Hz frame of mixing (800 frames).
void BM_MixFrame(benchmark::State& state) {
    BuildScene(static_cast<int>(state.range(0)));
    // Two floats for each of the 800 frames, allocated outside the timed loop.
    std::vector<float> block(2 * 800);
    for (auto _ : state) {
        AudioMixer::Mix(block.data(), 800);
        AudioOutput::Write(block.data(), 800);
        benchmark::DoNotOptimize(block.data());
    }
    FrameLoop::Reset();
}
// The argument is the number of voices, up to the mixer's own limit.
BENCHMARK(BM_MixFrame)->Arg(8)->Arg(32)->Arg(AudioMixer::maxVoices);

void BM_SpectrumRead(benchmark::State& state) {
    BuildScene(4);
    std::vector<float> block(2 * 800);
    // 30 blocks of 800 make 24000 frames of sound, more than the longest spectrum asked for
    // (8192), written before timing starts.
    for (int i = 0; i < 30; ++i) {
        AudioMixer::Mix(block.data(), 800);
        AudioOutput::Write(block.data(), 800);
    }
    std::vector<float> spectrum(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        AudioOutput::GetSpectrumData(spectrum, 0, FFTWindow::Blackman);
        benchmark::DoNotOptimize(spectrum.data());
    }
    FrameLoop::Reset();
}
// The argument is the length of the spectrum array.
BENCHMARK(BM_SpectrumRead)->Arg(512)->Arg(8192);

}  // namespace
