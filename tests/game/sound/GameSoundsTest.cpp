/*
 * Checks the synthesised sound effects and music as sample data, without playing them. A table
 * gives each clip's name, maker, length and channel count, and one loop measures every clip for
 * level, loudness and clean ends. The music has a second, lower limit of its own.
 */
#include "game/sound/GameSounds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Engine::AudioClip;
using Engine::AudioClipPtr;

struct ClipCase {
    const char* name;
    // Pointer to the function that makes the clip, so one loop can cover them all.
    AudioClipPtr (*make)();
    float seconds;
    int channels;
};

const ClipCase kClips[] = {
    {"WhipCrack", GameSounds::WhipCrack, 0.35f, 1}, {"Slap", GameSounds::Slap, 0.2f, 1},
    {"Explosion", GameSounds::Explosion, 1.4f, 1},  {"PickUp", GameSounds::PickUp, 0.3f, 1},
    {"WinJingle", GameSounds::WinJingle, 1.6f, 1},  {"MusicLoop", GameSounds::MusicLoop, 8.0f, 2},
    {"Thud", GameSounds::Thud, 0.3f, 1},            {"Hiss", GameSounds::Hiss, 0.9f, 1},
    {"Click", GameSounds::Click, 0.04f, 1},
};

TEST(GameSoundsTest, EachClipIsAudibleWithinFullScaleAndEndsQuietly) {
    // Comes before the loop, which looks the clips up by name.
    GameSounds::Register();
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.name);
        AudioClipPtr clip = c.make();
        ASSERT_TRUE(clip);
        EXPECT_EQ(AudioClip::Find(c.name), clip) << "made once and found by name";
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_NEAR(clip->length(), c.seconds, 1e-3f);
        float peak = 0;
        // A double, since adding up many small squares in a float would lose precision.
        double sum = 0;
        for (float s : clip->data()) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
            sum += s * s;
        }
        EXPECT_LE(peak, 0.9f);
        // Root mean square of all samples: a silent or nearly silent clip fails here although it
        // passes the peak limit.
        EXPECT_GT(std::sqrt(sum / static_cast<double>(clip->data().size())), 0.005);
        const int64_t last = clip->frameCount() - 1;
        for (int channel = 0; channel < c.channels; ++channel) {
            // The music is the only clip in the table with two channels, so the channel count
            // picks out the loop.
            if (c.channels == 2) {
                // A loop has no end, only a seam, and the seam is smooth.
                EXPECT_NEAR(clip->Sample(last, channel), clip->Sample(0, channel), 0.01f);
            } else {
                EXPECT_LT(std::fabs(clip->Sample(0, channel)), 0.02f) << "starts without a click";
                EXPECT_LT(std::fabs(clip->Sample(last, channel)), 0.001f) << "ends without a click";
            }
        }
    }

}

TEST(GameSoundsTest, TheMusicIsQuiet) {
    float peak = 0;
    for (float s : GameSounds::MusicLoop()->data()) peak = std::max(peak, std::fabs(s));
    // The small margin allows for float rounding at the limit.
    EXPECT_LE(peak, 0.3f + 1e-6f);
}

}  // namespace
