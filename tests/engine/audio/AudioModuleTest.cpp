/*
 * Plays clips in an AudioWorld, steps it frame by frame and checks what the mixer passed on to
 * AudioOutput. The module, mixer, output and listener keep static state, so each test builds its
 * own world first, which starts them afresh. An ordinary step is 1/60 of a second and mixes 800
 * frames at 48000 Hz. Most tests run headless, and one opens a dummy device.
 */
#include "engine/audio/AudioModule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/Application.h"
#include "engine/core/CoreModule.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "tests/engine/audio/AudioWorld.h"
#include "tests/support/AllocationCounter.h"

namespace Engine {
namespace {

using Testing::AudioWorld;

TEST(AudioModuleTest, HeadlessMixesTheUnscaledFrameTimeCarryingTheFraction) {
    AudioWorld world(1.0f / 1024.0f);  // 46.875 frames a frame
    // After two steps 93.75 frames are due and 93 are mixed, with 0.75 carried on. Eight steps
    // make exactly 375. Dropping the fraction each time would give only 8 * 46 = 368.
    const int64_t expected[] = {46, 93, 140, 187, 234, 281, 328, 375};
    for (int64_t frames : expected) {
        world.Step();
        EXPECT_EQ(AudioModule::framesMixed(), frames);
    }
    EXPECT_EQ(AudioOutput::framesWritten(), 375);
    EXPECT_STREQ(AudioModule::deviceDriver(), "") << "a headless run opens no device";

    Time::SetTimeScale(0.0f);
    // Eight more steps at time scale 0 must add another 375 frames.
    world.Step(8);
    EXPECT_EQ(AudioModule::framesMixed(), 750) << "a paused game still sounds";
}

TEST(AudioModuleTest, InstallTwiceMixesOnce) {
    AudioWorld world;
    // The world already mixes without this call. A second hook on the frame would give 1600 frames
    // below.
    AudioModule::Install();
    world.Step();
    EXPECT_EQ(AudioModule::framesMixed(), 800);
}

// Plays two placed sounds and starts a one-shot in mid-run, all in a world of its own, so that two
// calls share no state. Fifteen steps write 12000 frames, so the 8192 returned all come from the
// run and include the one-shot's start at frame 4000.
std::vector<float> PlayScene() {
    AudioWorld world;
    world.AddSource(SynthClips::Sine(880.0f, 0.6f, 0.35f), {1, 0, 2}, 1.0f)->Play();
    auto* bang = world.AddSource(SynthClips::Sine(55.0f, 0.8f, 1.4f), {-3, 0, 5}, 1.0f);
    bang->Play();
    world.Step(5);
    bang->PlayOneShot(SynthClips::Sine(220.0f, 0.7f, 0.2f), 0.7f);
    world.Step(10);
    return AudioWorld::Latest(8192, 1);
}

TEST(AudioModuleTest, TheSameFramesGiveTheSameSamples) {
    auto first = PlayScene();
    auto second = PlayScene();
    EXPECT_EQ(first, second);
    // Two silent runs would be equal as well, so the samples must also be loud enough to hear.
    float loudest = 0;
    for (float s : first) loudest = std::max(loudest, std::fabs(s));
    EXPECT_GT(loudest, 0.01f);
}

TEST(AudioModuleTest, MuteSilencesWhatIsPlayedWhileTheSoundsGoOn) {
    AudioWorld world;
    auto clip = Testing::RampClip(4000, 2);
    auto* source = world.AddSource(clip);
    source->Play();
    world.Step();
    DeviceMute::Set(true);
    world.Step();
    for (int channel : {0, 1}) {
        // The latest 800 frames are exactly the one muted step, and the sounding step before it
        // stays out of view.
        for (float s : AudioWorld::Latest(800, channel)) ASSERT_EQ(s, 0.0f);
        // Filled with -1 so that the zeros must have been written by the call. 256 bins take 512
        // samples, which fit within the muted 800.
        std::vector<float> spectrum(256, -1.0f);
        AudioOutput::GetSpectrumData(spectrum, channel, FFTWindow::Hanning);
        EXPECT_EQ(*std::max_element(spectrum.begin(), spectrum.end()), 0.0f);
    }
    EXPECT_TRUE(source->isPlaying());

    DeviceMute::Set(false);
    world.Step();
    auto out = AudioWorld::Latest(800, 0);
    // The clip was at frame 800 when muted and ran on for 800 more, so it comes back at 1600.
    // Stopping it while muted would resume at 800.
    for (int i = 0; i < 800; ++i) ASSERT_EQ(out[static_cast<size_t>(i)], clip->Sample(1600 + i, 0)) << i;
}

TEST(AudioModuleTest, ListenerVolumeScalesTheWholeMix) {
    AudioWorld world;
    world.AddSource(Testing::ConstantClip(48000, 0.5f))->Play();
    AudioListener::SetVolume(0.5f);
    world.Step();
    // A clip of 0.5 at volume 0.5 gives 0.25. The volume set next is above the range and is held
    // to 1.
    EXPECT_EQ(AudioWorld::Latest(1, 0)[0], 0.25f);
    AudioListener::SetVolume(2.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST(AudioModuleTest, AStartedRunForgetsThePreviousOne) {
    {
        AudioWorld world;
        // The clip lasts a second and only three frames are stepped, so its voice is still playing
        // when the block ends this world.
        world.AddSource(Testing::ConstantClip(48000, 0.5f))->Play();
        AudioListener::SetVolume(0.3f);
        world.Step(3);
    }
    AudioWorld world;
    EXPECT_EQ(AudioModule::framesMixed(), 0);
    EXPECT_EQ(AudioMixer::activeVoices(), 0);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    world.Step();
    // 4096 samples reach well past the 800 of this step, so sound left in the history from the
    // first world would show up.
    for (float s : AudioWorld::Latest(4096)) ASSERT_EQ(s, 0.0f);
}

TEST(AudioModuleTest, SteadyMixingAllocatesNothing) {
    AudioWorld world;
    auto* crack = world.AddSource(SynthClips::Sine(880.0f, 0.6f, 0.35f), {2, 0, 3}, 1.0f);
    // Both sounds loop, so neither voice ends while the allocations are counted.
    crack->loop = true;
    crack->Play();
    auto* music = world.AddSource(SynthClips::Sine(110.0f, 0.2f, 8.0f));
    music->loop = true;
    music->Play();
    // Lets the voices start and any first-time setup happen before counting begins. The block
    // below is allocated ahead of the scope for the same reason.
    world.Step(2);
    std::vector<float> block(2 * AudioMixer::maxBlockFrames);
    // Without the counting operator new the count would stay 0 and the test would pass whatever
    // the mixer did.
    ASSERT_TRUE(AllocationCounter::IsInstalled());
    AllocationScope counter;
    for (int i = 0; i < 20; ++i) {
        // Moving the source each time brings a changed position into the measured mixing.
        crack->transform().SetPosition({static_cast<float>(i), 0, 3});
        AudioMixer::Mix(block.data(), AudioMixer::maxBlockFrames);
        AudioOutput::Write(block.data(), AudioMixer::maxBlockFrames);
    }
    EXPECT_EQ(counter.allocations(), 0);
}

TEST(AudioModuleTest, AWindowedRunPlaysToADeviceAndQueuesAhead) {
    // Never make a real sound from a test.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioWorld world;
    world.AddSource(Testing::ConstantClip(480000, 0.5f))->Play();
    // The variable must be set before this, because the next step opens the device.
    Application::SetHeadless(false);
    world.Step();
    EXPECT_STREQ(AudioModule::deviceDriver(), "dummy");
    // 2400 frames are 50 ms, three steps' worth, where a headless step would mix 800.
    EXPECT_GE(AudioModule::framesMixed(), 2400) << "the queue is filled ahead of the device";
    EXPECT_EQ(AudioWorld::Latest(1)[0], 0.5f);
    world.Step(5);
    // The extra 9600 frames, 0.2 seconds, leave room for what the device takes while the steps
    // run. Filling the whole queue anew on each step would add 12000.
    EXPECT_LE(AudioModule::framesMixed(), 2400 + 9600) << "the queue is only topped up";

    Application::SetHeadless(true);
    // The switch takes effect in a step, which closes the device.
    world.Step();
    EXPECT_STREQ(AudioModule::deviceDriver(), "");
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

TEST(AudioModuleTest, RegistersTheComponentsForData) {
    TypeRegistry& r = TypeRegistry::Instance();
    CoreModule::RegisterTypes(r);
    AudioModule::RegisterTypes(r);
    AudioModule::RegisterTypes(r);  // a second run is ignored
    EXPECT_EQ(r.CheckComplete(), std::vector<std::string>{});
    ASSERT_TRUE(r.FindByName("AudioListener"));
    const TypeInfo* source = r.FindByName("Engine::AudioSource");
    ASSERT_TRUE(source);
    for (const char* field : {"clip", "volume", "pitch", "loop", "mute", "playOnAwake", "spatialBlend",
                              "rolloffMode", "minDistance", "maxDistance"})
        EXPECT_TRUE(source->FindSerializedField(field)) << field;
    // Starts at a value that the lookup has to replace, so that an untouched result is not taken
    // for an enumerator.
    int64_t linear = -1;
    ASSERT_TRUE(r.FindByName("AudioRolloff")->EnumValue("Linear", linear));
    EXPECT_EQ(static_cast<AudioRolloff>(linear), AudioRolloff::Linear);

    // Data names a clip by a registered name; an unknown name is reported and leaves none.
    Testing::AudioWorld world;
    auto* s = world.AddSource(nullptr);
    const AudioClipPtr hum = SynthClips::Sine(60.0f, 0.5f, 0.5f);
    AudioClip::Register("TestHum", [hum] { return hum; });
    const MemberInfo* clip = source->FindSerializedField("clip");
    // The field is set from text and holds the clip itself, the same pointer that the registered
    // function returns.
    ASSERT_TRUE(clip->Set(s, std::string("TestHum")));
    EXPECT_EQ(s->clip, hum);
    std::string name;
    ASSERT_TRUE(clip->Get(s, name));
    EXPECT_EQ(name, "Sine") << "a registered clip reads back as its own name";
    // An unknown name still counts as set: the call returns true, clears the clip that was there
    // and logs the error.
    ASSERT_TRUE(clip->Set(s, std::string("Kazoo")));
    EXPECT_FALSE(s->clip);
    EXPECT_TRUE(world.HasLine("[error] audio clip 'Kazoo': neither a .wav file nor a registered clip"));
    const MemberInfo* play = nullptr;
    for (const MemberInfo* m : source->methods())
        if (m->name == "Play") play = m;
    ASSERT_TRUE(play);
    // The unknown name above left the source without a clip, so it needs one before it can play.
    s->clip = SynthClips::Sine(220.0f, 0.5f, 0.2f);
    // Play takes no argument, so null is passed in its place.
    play->Call(s, nullptr);
    EXPECT_TRUE(s->isPlaying());
}

}  // namespace
}  // namespace Engine
