/*
 * Feeds known signals into the engine's output history, steps a world that holds the loaded
 * overlay, and reads back the level text, the bars and the held peaks. The fixture loads the
 * overlay before a scene whose main camera carries a listener, because that scene load is what
 * gives the monitor its source. Tests then write samples, settle, and compare with levels worked
 * out by hand. The history is static and shared between tests, so it is cleared on both sides of
 * each one.
 */
#include "game/console/performance/audio/Performance_AudioMonitor.h"

#include <cmath>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/console/performance/audio/Performance_AudioGraph.h"
#include "game/console/performance/audio/Performance_AudioText.h"
#include "tests/game/console/performance/OverlayTestSupport.h"

using namespace TarvoGames::Performance;
using Look = PerformanceManager::LookForAudioListener;

namespace {

// A scene's main camera with a listener; the overlay is loaded after it.
const char* kCameraScene = R"({"objects": [
  {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "AudioListener"}]}]})";

// Fills the output history with a stereo signal of one sample value per frame.
void WriteOutput(const std::function<float(int)>& sample, int frames = Engine::AudioOutput::historyFrames) {
    std::vector<float> interleaved(static_cast<size_t>(frames) * 2);
    // Left and right get the same value, at 2i and 2i + 1, so the level of one channel is the
    // level of both. Write takes the number of frames, which is half the number of floats in the
    // buffer.
    for (int i = 0; i < frames; ++i) interleaved[static_cast<size_t>(i) * 2] = interleaved[static_cast<size_t>(i) * 2 + 1] = sample(i);
    Engine::AudioOutput::Write(interleaved.data(), frames);
}

class AudioOverlayTest : public OverlayTest {
protected:
    // The order matters: an empty history first, then the overlay, then the scene, so that the
    // overlay is already there to react to the load. The step runs one frame before the components
    // are looked up.
    void SetUp() override {
        Engine::AudioOutput::Clear();
        LoadOverlay();
        ASSERT_TRUE(world->LoadScene(kCameraScene)) << world->AllLines();
        world->Step();
        monitor = audio->GetComponent<Performance_AudioMonitor>();
        text = audio->GetComponent<Performance_AudioText>();
        graph = audio->GetComponent<Performance_AudioGraph>();
        dbText = audio->m_audioDbText.get();
        ASSERT_TRUE(monitor && text && graph && dbText);
    }
    void TearDown() override {
        Engine::AudioOutput::Clear();
        OverlayTest::TearDown();
    }
    // Enough game time for the read-out to refresh.
    void Settle() { world->Step(30); }

    Performance_AudioMonitor* monitor = nullptr;
    Performance_AudioText* text = nullptr;
    Performance_AudioGraph* graph = nullptr;
    Engine::Text* dbText = nullptr;
};

}  // namespace

// The ratio is 20 * log10(linear), held between -160 and 0: 1e-12 would give -240 and reads -160,
// and 4 would give +12 and reads 0. Zero, which has no logarithm, also gets the floor. The
// normalised form is (dB + 160) / 160, so -40 becomes 120 / 160 = 0.75.
TEST(Performance_AudioMonitorTest, DecibelConversionsAreLimitedAndNormalised) {
    const std::pair<float, float> cases[] = {{0.0f, -160.0f}, {1e-12f, -160.0f}, {0.1f, -20.0f}, {1.0f, 0.0f}, {4.0f, 0.0f}};
    for (auto [linear, db] : cases) EXPECT_NEAR(Performance_AudioMonitor::lin2dB(linear), db, 1e-4f) << linear;
    EXPECT_FLOAT_EQ(Performance_AudioMonitor::dBNormalized(-160.0f), 0.0f);
    EXPECT_FLOAT_EQ(Performance_AudioMonitor::dBNormalized(-40.0f), 0.75f);
    EXPECT_FLOAT_EQ(Performance_AudioMonitor::dBNormalized(0.0f), 1.0f);
}

TEST_F(AudioOverlayTest, SilenceReadsMinusEightyWithBarsAtZeroAndAGapInEveryThirdEntry) {
    ASSERT_TRUE(monitor->SpectrumDataAvailable()) << "the scene load found the camera's listener";
    Settle();
    // The level has a floor of its own at -80, above the -160 of lin2dB.
    EXPECT_FLOAT_EQ(monitor->MaxDB(), -80.0f);
    EXPECT_EQ(dbText->text, "-80");
    const std::vector<float>& bars = graph->graphArray();
    ASSERT_EQ(bars.size(), 81u);
    int gaps = 0;
    for (size_t i = 0; i < bars.size(); ++i) {
        // Entries come in threes, a gap and then two of bar. Indices 0, 3, ..., 78 are gaps, 27 of
        // the 81. A gap holds -1 and a silent bar 0, so the two stay distinguishable.
        if (i % 3 == 0) {
            EXPECT_EQ(bars[i], -1.0f) << i;
            ++gaps;
        } else {
            EXPECT_EQ(bars[i], 0.0f) << i;
        }
    }
    EXPECT_EQ(gaps, 27);
    EXPECT_EQ(graph->graphArrayHighestValue()[3], -1.0f);
    EXPECT_EQ(graph->shaderGraph()->ShaderArrayValues, bars);
}

TEST_F(AudioOverlayTest, AFullScaleSineReadsMinusThreeAndLightsItsBarWithAPeakThatFalls) {
    // A sine on bin 16 of 512 (16 * 48000 / 1024 Hz), amplitude 1: rms 0.707, -3 dB.
    WriteOutput([](int i) { return std::sin(2.0f * 3.14159265f * 16.0f * static_cast<float>(i) / 1024.0f); });
    Settle();
    EXPECT_NEAR(monitor->MaxDB(), -3.01f, 0.05f);
    EXPECT_EQ(dbText->text, "-3");
    // Bin 16 belongs to bar 2 (step 6: entries 12..17), whose group of three is entries 0..2.
    EXPECT_GT(graph->graphArray()[1], 0.3f);
    // Entry 7 lies in the third group, entries 6..8.
    EXPECT_GT(graph->graphArray()[1], graph->graphArray()[7] + 0.2f) << "louder than a group far from the tone";
    EXPECT_EQ(graph->graphArray()[1], graph->graphArray()[2]);
    float peak = monitor->SpectrumHighestValues()[16];
    EXPECT_NEAR(peak, 1.0f, 0.05f);

    // With the history empty the new spectrum is silent, so the held peak can only fall. A single
    // step shows exactly one frame of that fall, which is proportional: at a dt of 0.02 a peak of
    // 1 would drop to 0.96.
    Engine::AudioOutput::Clear();
    world->Step();
    EXPECT_NEAR(monitor->SpectrumHighestValues()[16], peak * (1.0f - 2.0f * world->dt), 1e-4f) << "falls by 2 dt a frame";
}

TEST_F(AudioOverlayTest, ALevelAboveFullScaleGoesOverZeroButReadsZero) {
    // Samples of +2 and -2 have an rms of 2, which is +6.02 dB. The manager's level keeps that
    // excess, while the text stops at 0.
    WriteOutput([](int i) { return i % 2 ? 2.0f : -2.0f; });
    Settle();
    EXPECT_GT(manager->MaxDB(), 5.0f);
    EXPECT_EQ(dbText->text, "0");
}

TEST_F(AudioOverlayTest, ASceneLoadReplacesAGivenListenerByTheNewMainCamerasOrNone) {
    Engine::SceneObject* own = Engine::SceneObject::Create("own listener");
    auto* given = own->AddComponent<Engine::AudioListener>();
    manager->SetAudioListener(given);
    EXPECT_EQ(monitor->audioListener(), given);
    // This camera has no listener, so the load must leave null behind and not the listener given
    // by hand.
    ASSERT_TRUE(world->LoadScene(R"({"objects": [{"id": "cam", "name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})"));
    EXPECT_EQ(monitor->audioListener(), nullptr);
    EXPECT_FALSE(monitor->SpectrumDataAvailable());
    ASSERT_TRUE(world->LoadScene(kCameraScene));
    ASSERT_NE(Engine::Camera::main(), nullptr);
    EXPECT_EQ(monitor->audioListener(), Engine::Camera::main()->GetComponent<Engine::AudioListener>());
}

TEST_F(AudioOverlayTest, WithoutAListenerTheReadOutAndGraphStandStill) {
    manager->SetFindAudioListenerInCameraIfNull(Look::NEVER);
    ASSERT_TRUE(world->LoadScene(kCameraScene));
    // The load in SetUp has already found a listener, so it is dropped by hand here. With NEVER
    // set, nothing looks for another.
    manager->SetAudioListener(nullptr);
    EXPECT_FALSE(monitor->SpectrumDataAvailable()) << "NEVER looks for none";
    // A marker that no refresh would write. The signal below is not silent, so any update would
    // replace it.
    dbText->SetText("still");
    WriteOutput([](int i) { return i % 2 ? 0.5f : -0.5f; });
    Settle();
    EXPECT_EQ(dbText->text, "still");

    // ALWAYS finds the camera's listener while frames run, without another scene load. The
    // signal's rms of 0.5 is -6.02 dB, shown as -6.
    manager->SetFindAudioListenerInCameraIfNull(Look::ALWAYS);
    Settle();
    EXPECT_TRUE(monitor->SpectrumDataAvailable());
    EXPECT_EQ(dbText->text, "-6");
}
