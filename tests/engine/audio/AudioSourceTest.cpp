/*
 * Plays sources in a headless world and checks the mixed output sample by sample. Each test adds
 * sources, starts them, steps the world in blocks of 800 frames, then reads the newest output
 * through AudioWorld::Latest or asks the source for its state. Constant clips make gains readable
 * from the output, while ramp clips reveal which clip frame was heard. Calls such as Play and Stop
 * change isPlaying at once, but sound is only mixed when the world steps, so a setting changed
 * between steps shows in the following block.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "tests/engine/audio/AudioWorld.h"

namespace Engine {
namespace {

using Testing::AudioWorld;
using Testing::ConstantClip;
using Testing::RampClip;

TEST(AudioSourceTest, PlaysItsClipOnceAndStops) {
    AudioWorld world;
    auto* source = world.AddSource(ConstantClip(2000, 0.5f));
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Two blocks use 1600 of the 2000 frames, so the source is still playing and its time is 1600
    // / 48000 s.
    world.Step(2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 1600.0f / 48000.0f, 1e-6f);
    world.Step();
    EXPECT_FALSE(source->isPlaying());
    // This third block starts at clip frame 1600, so index 399 is frame 1999, the last one, and
    // index 400 onwards must be silence.
    auto out = AudioWorld::Latest(800);
    EXPECT_EQ(out[399], 0.5f);
    EXPECT_EQ(out[400], 0.0f) << "the clip ends after 2000 frames";

    // Only 800 of the 2000 frames are played here, so it is Stop and not the clip's end that
    // silences the next block.
    source->Play();
    world.Step();
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    world.Step();
    for (float s : AudioWorld::Latest(800)) ASSERT_EQ(s, 0.0f);
}

TEST(AudioSourceTest, LoopingWrapsWithoutAGap) {
    AudioWorld world;
    auto clip = RampClip(1000);
    auto* source = world.AddSource(clip);
    source->loop = true;
    source->Play();
    // 1600 frames cross the end of the 1000-frame clip once: out[999] is clip frame 999 and
    // out[1000] is frame 0 again. A frame skipped or repeated at the seam would shift every later
    // sample.
    world.Step(2);
    auto out = AudioWorld::Latest(1600);
    for (int i = 0; i < 1600; ++i) ASSERT_EQ(out[static_cast<size_t>(i)], clip->Sample(i % 1000, 0)) << i;
    EXPECT_TRUE(source->isPlaying());
}

TEST(AudioSourceTest, PitchChangesTheRate) {
    AudioWorld world;
    auto clip = RampClip(3200);
    auto* fast = world.AddSource(clip);
    fast->pitch = 2.0f;
    fast->Play();
    world.Step();
    auto out = AudioWorld::Latest(800);
    // At pitch 2 output i is clip frame 2 * i, so this block ends on frame 1598 and the next one
    // uses up the clip.
    for (int i = 0; i < 800; ++i) ASSERT_EQ(out[static_cast<size_t>(i)], clip->Sample(2 * i, 0)) << i;
    world.Step();
    EXPECT_FALSE(fast->isPlaying()) << "3200 frames at twice the rate last 1600";

    // The fast source has finished by now, so the output holds the slow one alone.
    auto* slow = world.AddSource(clip);
    slow->pitch = 0.5f;
    slow->Play();
    world.Step();
    out = AudioWorld::Latest(800);
    // At pitch 0.5 even outputs land on a clip frame and odd ones halfway between two, where the
    // mean of both neighbours is expected: out[1] is the average of frames 0 and 1.
    for (int i = 0; i < 400; ++i) {
        ASSERT_EQ(out[static_cast<size_t>(2 * i)], clip->Sample(i, 0));
        ASSERT_NEAR(out[static_cast<size_t>(2 * i + 1)], (clip->Sample(i, 0) + clip->Sample(i + 1, 0)) / 2, 1e-6f);
    }
}

TEST(AudioSourceTest, OneShotsLayerOverTheClipAndStopEndsAll) {
    AudioWorld world;
    auto* source = world.AddSource(ConstantClip(48000, 0.25f));
    source->volume = 0.5f;
    source->Play();
    source->PlayOneShot(ConstantClip(400, 0.5f), 0.5f);
    source->PlayOneShot(ConstantClip(800, 0.5f));
    world.Step();
    auto out = AudioWorld::Latest(800);
    // The source's volume of 0.5 scales one-shots too. The clip gives 0.25 * 0.5 = 0.125, the
    // first shot 0.5 * 0.5 * 0.5 = 0.125 and the second 0.5 * 0.5 = 0.25. By index 500 the
    // 400-frame shot is over and drops out of the sum.
    EXPECT_FLOAT_EQ(out[0], 0.125f + 0.125f + 0.25f);
    EXPECT_FLOAT_EQ(out[500], 0.125f + 0.25f);
    // No step separates this shot from Stop, so Stop must also end a voice that has not been mixed
    // yet.
    source->PlayOneShot(ConstantClip(48000, 0.5f));
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    world.Step();
    for (float s : AudioWorld::Latest(800)) ASSERT_EQ(s, 0.0f);
    EXPECT_EQ(AudioMixer::activeVoices(), 0);
}

TEST(AudioSourceTest, OneShotKeepsTheSourcePlayingAfterItsClipEnds) {
    AudioWorld world;
    auto* source = world.AddSource(ConstantClip(100, 0.5f));
    source->Play();
    // The clip ends 100 frames into the first block, the shot 400 frames into the second, so
    // isPlaying has to count one-shots as well as the clip.
    source->PlayOneShot(ConstantClip(1200, 0.5f));
    world.Step();
    EXPECT_TRUE(source->isPlaying());
    world.Step();
    EXPECT_FALSE(source->isPlaying());
}

// One point on a rolloff curve: the gain expected at this distance for the given mode and limits.
struct RolloffCase {
    AudioRolloff mode;
    float minDistance, maxDistance, distance, gain;
};

TEST(AudioSourceTest, DistanceToTheListenerAttenuates) {
    // Linear falls from 1 at minDistance to 0 at maxDistance: at 6 it is (11 - 6) / (11 - 1) =
    // 0.5. Inverse is minDistance / distance, 2 / 5 = 0.4 at 5, and stops falling at maxDistance:
    // at 40 it stays 2 / 10 = 0.2 and does not reach zero. Closer than minDistance both give 1.
    const RolloffCase cases[] = {
        {AudioRolloff::Linear, 1, 11, 0.5f, 1.0f},  {AudioRolloff::Linear, 1, 11, 6, 0.5f},
        {AudioRolloff::Linear, 1, 11, 10, 0.1f},    {AudioRolloff::Linear, 1, 11, 20, 0.0f},
        {AudioRolloff::Inverse, 1, 500, 0.5f, 1.0f}, {AudioRolloff::Inverse, 1, 500, 4, 0.25f},
        {AudioRolloff::Inverse, 2, 10, 5, 0.4f},    {AudioRolloff::Inverse, 2, 10, 40, 0.2f},
    };
    for (const RolloffCase& c : cases) {
        SCOPED_TRACE(std::string(c.mode == AudioRolloff::Linear ? "linear" : "inverse") + " at " +
                     std::to_string(c.distance));
        AudioWorld world;
        // Straight ahead of the listener, so both ears hear it alike.
        auto* source = world.AddSource(ConstantClip(48000, 0.5f), {0, 0, c.distance}, 1.0f);
        source->rolloffMode = c.mode;
        source->minDistance = c.minDistance;
        source->maxDistance = c.maxDistance;
        // The curve is checked on its own first and then through the mixed output, which tells a
        // wrong formula from a gain that is wrongly applied.
        EXPECT_NEAR(source->DistanceGain(c.distance), c.gain, 1e-6f);
        source->Play();
        world.Step();
        EXPECT_NEAR(AudioWorld::Latest(1, 0)[0], 0.5f * c.gain, 1e-6f);
        EXPECT_NEAR(AudioWorld::Latest(1, 1)[0], 0.5f * c.gain, 1e-6f);
    }
}

TEST(AudioSourceTest, SpatialBlendBlendsBetweenHeardAnywhereAndAttenuated) {
    AudioWorld world;
    auto* source = world.AddSource(ConstantClip(48000, 0.5f), {0, 0, 4}, 0.0f);
    source->Play();
    world.Step();
    // With a blend of 0 the distance of 4 has no effect. The rolloff settings stay at their
    // defaults, on which the 0.25 below depends.
    EXPECT_EQ(AudioWorld::Latest(1)[0], 0.5f);
    source->spatialBlend = 0.5f;  // halfway between 1 and the inverse rolloff's 0.25
    world.Step();
    EXPECT_NEAR(AudioWorld::Latest(1)[0], 0.5f * 0.625f, 1e-6f);
}

TEST(AudioSourceTest, SourcesBesideTheListenerLeanToThatEar) {
    AudioWorld world;
    auto* source = world.AddSource(ConstantClip(48000, 0.5f), {1, 0, 0}, 1.0f);  // on the listener's right
    source->Play();
    world.Step();
    // At distance 1 the rolloff takes nothing away, so the difference between the ears comes from
    // direction alone: the near ear keeps the full 0.5, the far ear 0.2.
    float left = AudioWorld::Latest(1, 0)[0], right = AudioWorld::Latest(1, 1)[0];
    EXPECT_FLOAT_EQ(right, 0.5f);
    EXPECT_NEAR(left, 0.2f, 1e-6f);

    // Turned around, the listener has the source on its left.
    world.listener->transform().SetEulerAngles({0, 180, 0});
    // Only the listener has turned; the source stays where it was. The sides must therefore follow
    // from the listener's orientation, not from world axes.
    world.Step();
    EXPECT_NEAR(AudioWorld::Latest(1, 0)[0], 0.5f, 1e-6f);
    EXPECT_NEAR(AudioWorld::Latest(1, 1)[0], 0.2f, 1e-5f);
}

TEST(AudioSourceTest, GainChangesGlideInsteadOfJumping) {
    AudioWorld world;
    auto* source = world.AddSource(ConstantClip(48000, 0.5f), {0, 0, 1}, 1.0f);
    source->Play();
    world.Step();
    source->transform().SetPosition({0, 0, 4});
    world.Step();
    auto out = AudioWorld::Latest(800);
    // Moving from distance 1 to 4 takes the output from 0.5 to 0.125 within one block. Spread over
    // 800 frames that is about 0.0005 a sample, below the 0.001 allowed, whereas a jump would show
    // as a single step of 0.375.
    EXPECT_GT(out[0], 0.49f);
    EXPECT_NEAR(out[799], 0.125f, 1e-6f);
    for (size_t i = 1; i < 800; ++i) ASSERT_LT(std::fabs(out[i] - out[i - 1]), 0.001f) << i;
}

TEST(AudioSourceTest, VolumeAndMuteActOnTheNextFrame) {
    AudioWorld world;
    auto* source = world.AddSource(ConstantClip(48000, 0.5f));
    source->Play();
    world.Step();
    source->volume = 0.5f;
    world.Step();
    // Latest(1) is the last sample of the block, where the glide has reached the new gain: 0.5 *
    // 0.5 = 0.25.
    EXPECT_FLOAT_EQ(AudioWorld::Latest(1)[0], 0.25f);
    source->mute = true;
    world.Step();
    EXPECT_EQ(AudioWorld::Latest(1)[0], 0.0f);
    // Muting silences the output without ending playback.
    EXPECT_TRUE(source->isPlaying());
}

TEST(AudioSourceTest, PauseHoldsTheClipWhereItIs) {
    AudioWorld world;
    auto clip = RampClip(4000);
    auto* source = world.AddSource(clip);
    source->Play();
    world.Step();
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    world.Step();
    for (float s : AudioWorld::Latest(800)) ASSERT_EQ(s, 0.0f);
    source->UnPause();
    world.Step();
    auto out = AudioWorld::Latest(800);
    // A whole block passed while paused, yet playback goes on at frame 800, right after the last
    // frame heard.
    for (int i = 0; i < 800; ++i) ASSERT_EQ(out[static_cast<size_t>(i)], clip->Sample(800 + i, 0)) << i;
}

TEST(AudioSourceTest, DisablingOrDestroyingTheSourceSilencesIt) {
    AudioWorld world;
    auto* disabled = world.AddSource(ConstantClip(48000, 0.25f));
    auto* destroyed = world.AddSource(ConstantClip(48000, 0.5f));
    disabled->Play();
    // This source plays only a one-shot, so its destruction shows that one-shot voices are
    // released too, not just the one playing the clip.
    destroyed->PlayOneShot(ConstantClip(48000, 0.5f));
    world.Step();
    EXPECT_EQ(AudioWorld::Latest(1)[0], 0.75f);

    disabled->SetEnabled(false);
    EXPECT_FALSE(disabled->isPlaying());
    SceneObject::Destroy(&destroyed->sceneObject());
    world.Step(2);
    EXPECT_EQ(AudioWorld::Latest(1)[0], 0.0f);
    EXPECT_EQ(AudioMixer::activeVoices(), 0);

    // Play on a disabled source must start nothing and log a warning. The name in the message is
    // the one AddSource gives its object.
    disabled->Play();
    EXPECT_FALSE(disabled->isPlaying());
    EXPECT_EQ(world.CountLines("[warning] AudioSource on 'Source': Play while the source is disabled"), 1);
}

TEST(AudioSourceTest, PlayOnAwakePlaysWhenTheSourceBecomesEnabled) {
    AudioWorld world;
    SceneObject* o = world.Create("Music");
    // The object is inactive while it gets its source and clip, so activating it enables the
    // source with the clip already in place. playOnAwake keeps its default.
    o->SetActive(false);
    auto* source = o->AddComponent<AudioSource>();
    source->clip = ConstantClip(48000, 0.5f);
    EXPECT_FALSE(source->isPlaying());
    o->SetActive(true);
    EXPECT_TRUE(source->isPlaying());

    auto* quiet = world.AddSource(ConstantClip(48000, 0.5f));
    quiet->playOnAwake = false;
    // AddSource returns an enabled source, so it is switched off and on again to go through
    // enabling with playOnAwake false.
    quiet->SetEnabled(false);
    quiet->SetEnabled(true);
    EXPECT_FALSE(quiet->isPlaying());
}

TEST(AudioSourceTest, WithoutAListenerNothingIsHeard) {
    AudioWorld world;
    world.listener->SetEnabled(false);
    auto* source = world.AddSource(ConstantClip(48000, 0.5f));
    source->Play();
    // Three blocks without a listener must still log the message only once.
    world.Step(3);
    EXPECT_EQ(AudioWorld::Latest(1)[0], 0.0f);
    EXPECT_EQ(world.CountLines("no AudioListener is enabled"), 1);
    world.listener->SetEnabled(true);
    world.Step();
    EXPECT_EQ(AudioWorld::Latest(1)[0], 0.5f);
}

TEST(AudioSourceTest, PlayWithoutAClipIsReportedOnce) {
    AudioWorld world;
    auto* source = world.AddSource(nullptr);
    source->Play();
    source->Play();
    // The null one-shot must start nothing and must not add a second copy of the line that the two
    // Play calls share.
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(world.CountLines("AudioSource on 'Source': Play without a clip"), 1);
}

TEST(AudioSourceTest, WhenEveryVoiceIsBusyNewSoundsAreDroppedWithOneWarning) {
    AudioWorld world;
    auto* source = world.AddSource(ConstantClip(48000, 0.001f));
    // The three shots beyond the limit take no voice and share a single warning.
    for (int i = 0; i < AudioMixer::maxVoices + 3; ++i) source->PlayOneShot(source->clip);
    EXPECT_EQ(AudioMixer::activeVoices(), AudioMixer::maxVoices);
    EXPECT_EQ(world.CountLines("voices are busy"), 1);
    // Stop has to free the voices at once, since no step runs before the next one-shot and the
    // count of 1.
    source->Stop();
    source->PlayOneShot(source->clip);
    EXPECT_EQ(AudioMixer::activeVoices(), 1);
}

}  // namespace
}  // namespace Engine
